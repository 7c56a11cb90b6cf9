#include "platform/system/WindowHints.h"

#include <emscripten.h>

#include "platform/system/Cp932.h"

// A page has no window manager: no frame buttons and no window types. What
// the desktop shows on a window's taskbar entry, the application's title, a
// browser shows on the page's tab.

EM_JS(void, SetPageTitle, (const char* utf8), { document.title = UTF8ToString(utf8); });

void ApplyWindowManagerHints(SDL_Window*, const std::string& iconName, bool, bool) {
  SetPageTitle(Cp932ToUtf8(iconName).c_str());
}

void ApplyDialogHints(SDL_Window*, const std::string&, bool) {}
