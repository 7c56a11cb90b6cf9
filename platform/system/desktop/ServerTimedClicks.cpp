#include "platform/system/desktop/ServerTimedClicks.h"

#include <SDL2/SDL_syswm.h>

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
