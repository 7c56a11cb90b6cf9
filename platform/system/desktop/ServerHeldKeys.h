#pragma once

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <bitset>
#include <optional>

#include "platform/system/desktop/ServerEventWatch.h"

// Tells a key press from the X server's auto-repeat by the server's own
// record of which keys are down, not by SDL's. SDL forgets the keys held
// whenever the keyboard focus leaves its windows for a moment (a dialog that
// closes on a key press does that), and then takes the next auto-repeat of a
// key still held for a new press; and it takes a release and a new press
// that a busy server stamps with one millisecond for a repeat.
class ServerHeldKeys : public ServerEventWatch {
 public:
  // Forgets the keys let go of while none of the program's windows had the
  // focus, whose release went elsewhere; called on every idle turn.
  void ForgetReleasedKeys();

 protected:
  void Take(SDL_Event& event) override;

 private:
  void Refocused();
  // The server's keymap: a bit for each key code that is down now.
  static std::bitset<256> KeysDown(Display* display);

  // The windows' connection, once an event of it has been seen.
  Display* display_ = nullptr;
  // By the server's key codes.
  std::bitset<256> down_;
  // Whether the server's press that SDL is turning into the next key event
  // found its key already down.
  std::optional<bool> pendingHeld_;
  // Whether the server sends no release between the repeats of a key held
  // down (XKB's detectable auto-repeat, which SDL asks for). A release and a
  // press are then real even within one millisecond, where SDL would take
  // them for a repeat, as it must with a server that sends such releases.
  std::optional<bool> releasesAreReal_;
};
