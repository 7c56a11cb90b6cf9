#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>

#include "platform/system/DoubleClickCounter.h"

// Decides which mouse presses are second presses of a double-click by the X
// server's time of each press, not by when the program happens to read it:
// a program busy for a moment still sees two presses 300 ms apart as 300 ms
// apart. It reads the double-click time and distance from SDL's hints, so
// whatever sets those (the desktop's settings, or the user's environment)
// rules here too, and writes its verdict into the press event's click count.
class ServerTimedClicks {
 public:
  ServerTimedClicks() = default;
  ~ServerTimedClicks();
  ServerTimedClicks(const ServerTimedClicks&) = delete;
  ServerTimedClicks& operator=(const ServerTimedClicks&) = delete;

  // Starts watching presses, once; only with the X11 video driver up, where
  // SDL can hand over the server's own events.
  void Install();

 private:
  struct Press {
    std::uint32_t time;
    int x;
    int y;
  };

  static int SDLCALL Watch(void* self, SDL_Event* event);
  void Take(SDL_Event& event);

  bool installTried_ = false;
  bool installed_ = false;
  // The server's press that SDL is turning into the next button event.
  std::optional<Press> pending_;
  DoubleClickCounter counter_;
};
