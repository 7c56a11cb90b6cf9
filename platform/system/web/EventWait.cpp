#include "platform/system/EventWait.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

// The page hands the browser its turn for the whole wait, in one sleep that
// ends when the time is up or when SDL queues an event: the browser's input
// reaches SDL while the page sleeps, and the event wakes the page at once.
// Neither SDL's own wait (awake every millisecond) nor sleeping in short
// slices would let the page rest between the piece's turns.

namespace {

EM_ASYNC_JS(void, SleepUntilWoken, (int timeoutMs), {
  await new Promise((resolve) => {
    const timer = timeoutMs >= 0 ? setTimeout(() => Module.wakeSleeper(), timeoutMs) : 0;
    Module.wakeSleeper = () => {
      clearTimeout(timer);
      Module.wakeSleeper = null;
      resolve();
    };
  });
});

// Called as SDL queues an event, inside the browser's event: the page resumes
// once the browser has dispatched it.
EM_JS(void, WakeSleeper, (), {
  if (Module.wakeSleeper) Module.wakeSleeper();
});

int SDLCALL WakeOnEvent(void*, SDL_Event*) {
  WakeSleeper();
  return 0;
}

bool EventQueued() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace

void WaitForEvent(int timeoutMs) {
  if (EventQueued()) return;
  SDL_AddEventWatch(&WakeOnEvent, nullptr);
  SleepUntilWoken(timeoutMs);
  SDL_DelEventWatch(&WakeOnEvent, nullptr);
}
