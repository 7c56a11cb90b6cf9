/*
 * Hooks the derived watcher into SDL's event stream, after turning on SDL's copies of raw X events
 * so the watcher sees each one.
 */
#include "platform/system/desktop/ServerEventWatch.h"

#include <utility>

#include "platform/system/desktop/X11Driver.h"

ServerEventWatch::~ServerEventWatch() {
  if (installed_) SDL_DelEventWatch(&ServerEventWatch::Watch, this);
}

void ServerEventWatch::Install() {
  // Only the first call decides, so a non-X11 driver is checked once and never watched.
  if (std::exchange(installTried_, true)) return;
  if (!VideoDriverIsX11()) return;
  // The message loop passes the copies over.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(&ServerEventWatch::Watch, this);
  installed_ = true;
}

// SDL ignores a watch's return value.
int SDLCALL ServerEventWatch::Watch(void* self, SDL_Event* event) {
  static_cast<ServerEventWatch*>(self)->Take(*event);
  return 0;
}
