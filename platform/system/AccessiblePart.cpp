/*
 * Registers one SDL user event type and posts part activations under it.
 */
#include "platform/system/AccessiblePart.h"

Uint32 AccessibleActivationEvent() {
  // Initialised once, so every later call returns the same registered type.
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

void PostAccessibleActivation(Uint32 windowId, int partId) {
  SDL_Event event{};
  event.type = AccessibleActivationEvent();
  event.user.windowID = windowId;
  event.user.code = partId;
  event.user.timestamp = SDL_GetTicks();
  SDL_PushEvent(&event);
}
