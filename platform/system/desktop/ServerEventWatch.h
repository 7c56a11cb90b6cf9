#pragma once

#include <SDL2/SDL.h>

// Sees each event of the X server's that SDL reads, as a copy SDL queues just
// before the events it makes of it, and may change those events while SDL
// queues them. Only with the X11 video driver up.
class ServerEventWatch {
 public:
  ServerEventWatch() = default;
  virtual ~ServerEventWatch();
  ServerEventWatch(const ServerEventWatch&) = delete;
  ServerEventWatch& operator=(const ServerEventWatch&) = delete;

  // Starts watching once video is up; later calls do nothing.
  void Install();

 protected:
  // Runs inside SDL's event pump, on the loop's thread, for each event as SDL
  // queues it: a change made here is what the queue holds.
  virtual void Take(SDL_Event& event) = 0;

 private:
  static int SDLCALL Watch(void* self, SDL_Event* event);

  bool installTried_ = false;
  bool installed_ = false;
};
