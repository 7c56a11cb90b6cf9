#pragma once

#include <SDL2/SDL.h>

#include <string>

// What assistive technology is told a part of a window is: a picture with a
// description, or a button it can press. In a page the browser's screen
// reader finds each part over the canvas where the window shows it.
enum class AccessibleRole {
  None,  // nothing to tell: the part is not exposed
  Image,
  Button,
};

struct AccessiblePart {
  int id = 0;  // the window's own number for the part; an activation names it
  AccessibleRole role = AccessibleRole::None;
  std::string utf8Name;
  SDL_Rect bounds{};  // in the window's pixels
};

// The type of the event that says assistive technology pressed a button
// part: `user.windowID` names its window and `user.code` the part's id.
// Registered with SDL on the first call.
Uint32 AccessibleActivationEvent();

// Queues the event for a press of the part `partId` of window `windowId`.
void PostAccessibleActivation(Uint32 windowId, int partId);
