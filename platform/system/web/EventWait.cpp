#include "platform/system/EventWait.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>

namespace {

// The page hands the browser its turn in slices this long: the browser queues
// input while the page sleeps, and the page sees it at the slice's end. SDL's
// own wait would wake every millisecond.
constexpr int kSliceMs = 10;

bool EventQueued() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace

void WaitForEvent(int timeoutMs) {
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeoutMs, 0));
  while (!EventQueued()) {
    const Uint64 now = SDL_GetTicks64();
    if (timeoutMs >= 0 && now >= end) return;
    const int left = timeoutMs < 0 ? kSliceMs : static_cast<int>(end - now);
    emscripten_sleep(static_cast<unsigned>(std::min(left, kSliceMs)));
  }
}
