#include "platform/system/WindowSystem.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/system/SdlVideo.h"

// A page has no desktop to follow: the double-click time and distance are the
// piece's home defaults. What it follows is its own size and pixel ratio,
// which PageScreen hears of from the page as they change.
struct WindowSystem::Desktop {};

WindowSystem::WindowSystem(const std::string&) {
  SetDoubleClickHints(DoubleClickSettings{});
  StartSdlVideo("emscripten");
  // A finger reaches the piece as the mouse, which SDL makes of it. SDL's own
  // finger events stay off: while they are on, it keeps every touch from the
  // browser, and a phone could no longer be pinched to zoom.
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP, SDL_FINGERMOTION}) SDL_EventState(type, SDL_IGNORE);
}

WindowSystem::~WindowSystem() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void WindowSystem::Idle() {}
