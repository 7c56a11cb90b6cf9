/*
 * Blocks until SDL has an event and leaves it queued; a negative timeout never expires.
 */
#include "platform/system/EventWait.h"

#include <SDL2/SDL.h>

void WaitForEvent(int timeoutMs) {
  if (timeoutMs < 0) {
    SDL_WaitEvent(nullptr);
  } else {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
  }
}
