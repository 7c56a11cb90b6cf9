#include "platform/system/SdlVideo.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/system/Errors.h"

void StartSdlVideo(const char* driver) {
  // The click that activates the window is a click like any other.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A software framebuffer presented by rectangles: no GL context to bring up.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Closing the last window is the program's decision, not SDL's.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A window needs a real screen: without one SDL would fall back to drawing
  // off screen, and the piece would run unseen.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw EOutOfResources("ウィンドウシステムに接続できません (" + std::string(SDL_GetError()) + ")");
  }
  // The piece takes no text: its keys come as keys, never through an input
  // method, which would keep Space, Enter and letters for its composing.
  SDL_StopTextInput();
}

void SetDoubleClickHints(const DoubleClickSettings& settings) {
  // SDL's radius is the furthest the second press may lie from the first
  // along either axis: the distance.
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, std::to_string(settings.timeMs).c_str());
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(settings.distance).c_str());
}
