#include "platform/system/WindowHints.h"

// A page has no window manager: no taskbar entry, no frame buttons, no window
// types. The page's title is the application's title from the start.

void ApplyWindowManagerHints(SDL_Window*, const std::string&, bool, bool) {}

void ApplyDialogHints(SDL_Window*, const std::string&, bool) {}
