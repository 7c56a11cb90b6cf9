#include "platform/system/WindowSystem.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdlib>

#include "platform/system/SdlVideo.h"
#include "platform/system/desktop/DesktopSettings.h"
#include "platform/system/desktop/ServerHeldKeys.h"
#include "platform/system/desktop/ServerTimedClicks.h"
#include "platform/system/desktop/XErrors.h"

namespace {

// A hang-up ends the session as a termination request does; SDL turns that one
// into the quit event that the loop takes.
void EndSessionOnHangUp() {
  struct sigaction action{};
  action.sa_handler = [](int) { raise(SIGTERM); };
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

struct WindowSystem::Desktop {
  DesktopSettings settings;
  ServerTimedClicks clicks;
  ServerHeldKeys keys;
};

WindowSystem::WindowSystem(const std::string& windowClass) : desktop_(std::make_unique<Desktop>()) {
  // SDL reads the X11 class only from the environment, when video starts.
  setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 1);
  KeepXErrorsNonFatal();
  StartSdlVideo("x11");
  KeepXErrorsNonFatal();
  EndSessionOnHangUp();
  // From the start: a key pressed before the loop first falls idle (on a box
  // that opens at once) must be known to be down as much as any other.
  desktop_->keys.Install();
}

WindowSystem::~WindowSystem() {
  desktop_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowSystem::Idle() {
  // The settings first, so that they and the press timing hold for the
  // presses that the next turn takes.
  desktop_->settings.Poll();
  desktop_->clicks.Install();
  desktop_->keys.ForgetReleasedKeys();
}
