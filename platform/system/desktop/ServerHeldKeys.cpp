#include "platform/system/desktop/ServerHeldKeys.h"

#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>

namespace {

// Whether a press of the key waits in the queue of events read from the
// server and not yet handled. Looks without taking anything out.
bool PressIsQueued(Display* display, unsigned keycode) {
  struct Search {
    unsigned keycode;
    bool found;
  } search{keycode, false};
  XEvent unused;
  XCheckIfEvent(
      display, &unused,
      [](Display*, XEvent* event, XPointer argument) -> Bool {
        auto* search = reinterpret_cast<Search*>(argument);
        if (event->type == KeyPress && event->xkey.keycode == search->keycode) search->found = true;
        return False;
      },
      reinterpret_cast<XPointer>(&search));
  return search.found;
}

}  // namespace

void ServerHeldKeys::Take(SDL_Event& event) {
  if (event.type == SDL_SYSWMEVENT) {
    pendingHeld_.reset();
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = message->msg.x11.event;
    display_ = x.xany.display;
    switch (x.type) {
      case KeyPress:
        if (!releasesAreReal_) releasesAreReal_ = XkbGetDetectableAutoRepeat(display_, nullptr);
        pendingHeld_ = down_.test(x.xkey.keycode);
        down_.set(x.xkey.keycode);
        break;
      case KeyRelease: down_.reset(x.xkey.keycode); break;
      case FocusIn: Refocused(); break;
      default: break;
    }
    return;
  }
  // SDL makes this event of the server's press right after copying that.
  if (event.type != SDL_KEYDOWN || !pendingHeld_) return;
  event.key.repeat = *pendingHeld_ || (event.key.repeat && !*releasesAreReal_);
  pendingHeld_.reset();
}

void ServerHeldKeys::ForgetReleasedKeys() {
  if (display_ && down_.any()) down_ &= KeysDown(display_);
}

// A key held down in another window repeats here without a press of its own.
// The server's keymap tells which keys are down now: those that went down
// since the focus came have their press on its way, ahead of the keymap's
// reply, in the queue.
void ServerHeldKeys::Refocused() {
  const std::bitset<256> keys = KeysDown(display_);
  for (unsigned code = 0; code < down_.size(); ++code) {
    down_[code] = keys[code] && (down_[code] || !PressIsQueued(display_, code));
  }
}

std::bitset<256> ServerHeldKeys::KeysDown(Display* display) {
  char keymap[32];
  XQueryKeymap(display, keymap);
  std::bitset<256> keys;
  for (unsigned code = 0; code < keys.size(); ++code) keys[code] = (keymap[code / 8] >> (code % 8)) & 1;
  return keys;
}
