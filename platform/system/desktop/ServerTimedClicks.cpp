#include "platform/system/desktop/ServerTimedClicks.h"

#include <SDL2/SDL_syswm.h>

#include <utility>

#include "platform/system/desktop/X11Driver.h"

namespace {

// SDL's own defaults, for hints that nobody has set.
constexpr int kSdlDefaultTimeMs = 500;
constexpr int kSdlDefaultRadius = 32;

int HintOr(const char* name, int fallback) {
  const char* value = SDL_GetHint(name);
  return value && *value ? SDL_atoi(value) : fallback;
}

DoubleClickSettings SettingsInForce() {
  DoubleClickSettings settings;
  settings.timeMs = HintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, kSdlDefaultTimeMs);
  settings.distance = HintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, kSdlDefaultRadius);
  return settings;
}

}  // namespace

ServerTimedClicks::~ServerTimedClicks() {
  if (installed_) SDL_DelEventWatch(&ServerTimedClicks::Watch, this);
}

void ServerTimedClicks::Install() {
  if (std::exchange(installTried_, true)) return;
  if (!VideoDriverIsX11()) return;
  // SDL then queues a copy of each X event just before the events it makes
  // of it; the message loop passes them over.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(&ServerTimedClicks::Watch, this);
  installed_ = true;
}

// Runs inside SDL's event pump, on the loop's thread, for each event as SDL
// queues it: a change made here is what the queue holds.
int SDLCALL ServerTimedClicks::Watch(void* self, SDL_Event* event) {
  static_cast<ServerTimedClicks*>(self)->Take(*event);
  return 0;
}

void ServerTimedClicks::Take(SDL_Event& event) {
  if (event.type == SDL_SYSWMEVENT) {
    pending_.reset();
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (message && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == ButtonPress) {
      const XButtonEvent& press = message->msg.x11.event.xbutton;
      pending_ = Press{static_cast<std::uint32_t>(press.time), press.x_root, press.y_root};
    }
    return;
  }
  // SDL makes this event of the server's press right after copying that; a
  // wheel turn, or a press that SDL drops, makes none, and the next copy
  // clears what it left pending.
  if (event.type != SDL_MOUSEBUTTONDOWN || !pending_) return;
  bool second = counter_.IsSecondPress(event.button.button, pending_->time, pending_->x, pending_->y, SettingsInForce());
  event.button.clicks = second ? 2 : 1;
  pending_.reset();
}
