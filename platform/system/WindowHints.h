#pragma once

#include <SDL2/SDL.h>

#include <string>

// What SDL does not say to the window manager: the name on the taskbar entry
// (code page 932) and which frame buttons the window offers.
void ApplyWindowManagerHints(SDL_Window* window, const std::string& iconName, bool maximizeButton,
                             bool minimizeButton);

// Marks a window as a dialog: its own class name, the dialog window type, no
// maximise or minimise button, and no taskbar entry of its own when it has an
// owner that carries one.
void ApplyDialogHints(SDL_Window* window, const std::string& windowClass, bool hasOwner);
