#include "platform/system/desktop/ServerHeldKeys.h"

#include <SDL2/SDL_syswm.h>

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
    switch (x.type) {
      case KeyPress:
        pendingHeld_ = down_.test(x.xkey.keycode);
        down_.set(x.xkey.keycode);
        break;
      case KeyRelease: down_.reset(x.xkey.keycode); break;
      case FocusIn: Refocused(x.xfocus.display); break;
      default: break;
    }
    return;
  }
  // SDL makes this event of the server's press right after copying that.
  if (event.type != SDL_KEYDOWN || !pendingHeld_) return;
  if (*pendingHeld_) event.key.repeat = 1;
  pendingHeld_.reset();
}

// A key let go of while another window had the focus sent its release there;
// and a key held down in another window repeats here without a press of its
// own. The server's keymap tells which keys are down now: those that went
// down since the focus came have their press on its way, ahead of the
// keymap's reply, in the queue.
void ServerHeldKeys::Refocused(Display* display) {
  char keys[32];
  XQueryKeymap(display, keys);
  for (unsigned code = 0; code < down_.size(); ++code) {
    bool isDown = (keys[code / 8] >> (code % 8)) & 1;
    down_[code] = isDown && (down_[code] || !PressIsQueued(display, code));
  }
}
