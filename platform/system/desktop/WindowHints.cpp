/*
 * Sets X11 window-manager properties on an SDL window. ApplyDialogHints gives it a class and the
 * dialog type, keeps it off the taskbar when it has an owner, and leaves only move and close on
 * its frame. ApplyWindowManagerHints sets the icon name, converted from CP932 to UTF-8, and
 * chooses the frame buttons. Both first find the X display and window through SDL, do nothing when
 * the window is not on X11, and flush at the end so the server gets the properties at once.
 */
#include "platform/system/WindowHints.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <vector>

#include "platform/system/Cp932.h"

namespace {

// The Motif hints that window managers read for frame buttons.
struct MotifWmHints {
  // Five longs because the property is written as five format-32 items, which Xlib reads from
  // client memory as longs.
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kHintsFunctions = 1 << 0;
constexpr unsigned long kHintsDecorations = 1 << 1;
constexpr unsigned long kFuncResize = 1 << 1;
constexpr unsigned long kFuncMove = 1 << 2;
constexpr unsigned long kFuncMinimize = 1 << 3;
constexpr unsigned long kFuncMaximize = 1 << 4;
constexpr unsigned long kFuncClose = 1 << 5;
constexpr unsigned long kDecorBorder = 1 << 1;
constexpr unsigned long kDecorTitle = 1 << 3;
constexpr unsigned long kDecorMenu = 1 << 4;
constexpr unsigned long kDecorMinimize = 1 << 5;
constexpr unsigned long kDecorMaximize = 1 << 6;

// Sets both the older WM_ICON_NAME and the UTF8_STRING form. The older one gets the UTF-8 bytes as
// they are.
void SetIconName(Display* display, Window window, const std::string& utf8) {
  XSetIconName(display, window, utf8.c_str());
  Atom netIconName = XInternAtom(display, "_NET_WM_ICON_NAME", False);
  Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, window, netIconName, utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

void SetFrameButtons(Display* display, Window window, bool maximize, bool minimize) {
  // Zeroed, so inputMode and status go out as 0.
  MotifWmHints hints{};
  hints.flags = kHintsFunctions | kHintsDecorations;
  // For example, maximize false and minimize true gives move|close|minimize = 4|32|8 = 44. Resize
  // comes only with maximize, so such a frame cannot resize the window.
  hints.functions = kFuncMove | kFuncClose | (minimize ? kFuncMinimize : 0) |
                    (maximize ? kFuncMaximize | kFuncResize : 0);
  hints.decorations = kDecorBorder | kDecorTitle | kDecorMenu | (minimize ? kDecorMinimize : 0) |
                      (maximize ? kDecorMaximize : 0);
  Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  // The count 5 is the number of fields in MotifWmHints.
  XChangeProperty(display, window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&hints), 5);
}

// The X connection and window behind an SDL window; nothing off X.
struct X11Target {
  Display* display;
  Window window;
};

std::optional<X11Target> X11TargetOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version is filled in first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Target{info.info.x11.display, info.info.x11.window};
}

// Each name is interned, and created if absent. The property is replaced whole, so any earlier
// list is dropped.
void SetAtomListProperty(Display* display, Window window, const char* property, const std::vector<const char*>& names) {
  std::vector<Atom> atoms;
  for (const char* name : names) atoms.push_back(XInternAtom(display, name, False));
  XChangeProperty(display, window, XInternAtom(display, property, False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

void SetClass(Display* display, Window window, const std::string& windowClass) {
  // Copied because XClassHint takes non-const char pointers. The same string serves as both name
  // and class.
  std::string name = windowClass;
  XClassHint hint{name.data(), name.data()};
  XSetClassHint(display, window, &hint);
}

}  // namespace

void ApplyDialogHints(SDL_Window* window, const std::string& windowClass, bool hasOwner) {
  std::optional<X11Target> target = X11TargetOf(window);
  if (!target) return;
  auto [display, xwindow] = *target;
  SetClass(display, xwindow, windowClass);
  SetAtomListProperty(display, xwindow, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DIALOG"});
  if (hasOwner) SetAtomListProperty(display, xwindow, "_NET_WM_STATE", {"_NET_WM_STATE_SKIP_TASKBAR"});
  // A dialog gets neither minimize nor maximize, and so cannot be resized from its frame.
  SetFrameButtons(display, xwindow, false, false);
  XFlush(display);
}

void ApplyWindowManagerHints(SDL_Window* window, const std::string& iconName, bool maximizeButton,
                             bool minimizeButton) {
  std::optional<X11Target> target = X11TargetOf(window);
  if (!target) return;
  auto [display, xwindow] = *target;
  SetIconName(display, xwindow, Cp932ToUtf8(iconName));
  SetFrameButtons(display, xwindow, maximizeButton, minimizeButton);
  XFlush(display);
}
