#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>

#include "platform/system/DoubleClickCounter.h"
#include "platform/system/desktop/ServerEventWatch.h"

// Decides which mouse presses are second presses of a double-click by the X
// server's time of each press, not by when the program happens to read it:
// a program busy for a moment still sees two presses 300 ms apart as 300 ms
// apart. It reads the double-click time and distance from SDL's hints, so
// whatever sets those (the desktop's settings, or the user's environment)
// rules here too, and writes its verdict into the press event's click count.
class ServerTimedClicks : public ServerEventWatch {
 protected:
  void Take(SDL_Event& event) override;

 private:
  struct Press {
    std::uint32_t time;
    int x;
    int y;
  };

  // The server's press that SDL is turning into the next button event.
  std::optional<Press> pending_;
  DoubleClickCounter counter_;
};
