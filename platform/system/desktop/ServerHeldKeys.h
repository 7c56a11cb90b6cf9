#pragma once

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <bitset>
#include <optional>

#include "platform/system/desktop/ServerEventWatch.h"

// Marks a key press as the X server's auto-repeat by the server's own record
// of which keys are down, not by SDL's. SDL forgets the keys held whenever
// the keyboard focus leaves its windows for a moment (a dialog that closes on
// a key press does that), and then takes the next auto-repeat of a key still
// held for a new press.
class ServerHeldKeys : public ServerEventWatch {
 protected:
  void Take(SDL_Event& event) override;

 private:
  void Refocused(Display* display);

  // By the server's key codes.
  std::bitset<256> down_;
  // Whether the server's press that SDL is turning into the next key event
  // found its key already down.
  std::optional<bool> pendingHeld_;
};
