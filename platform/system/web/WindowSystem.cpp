#include "platform/system/WindowSystem.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/system/SdlVideo.h"
#include "platform/system/web/PageScreen.h"

// A page has no desktop to follow: the double-click time and distance are the
// piece's home defaults. What it follows is its own size.
struct WindowSystem::Desktop {};

WindowSystem::WindowSystem(const std::string&) {
  SetDoubleClickHints(DoubleClickSettings{});
  StartSdlVideo("emscripten");
}

WindowSystem::~WindowSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void WindowSystem::Idle() { PageScreen::Instance().FollowPageSize(); }
