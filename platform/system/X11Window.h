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

// Keeps X errors from ending the program, for the whole run: call before the
// window system starts (SDL keeps the handler it finds and puts it back when
// it closes) and again once it has started. An error on a window that has
// already gone is expected and passed over; any other is reported on
// standard error in one line. The loss of the display connection is the end
// of the session: the program ends at once with code 0.
void KeepXErrorsNonFatal();
