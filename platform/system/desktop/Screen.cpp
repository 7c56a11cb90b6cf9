/*
 * Reports the screen's pixels per inch and bits per pixel. Pixels per inch come, in order, from
 * the X resource Xft.dpi, then from the screen's height in pixels over its height in millimetres,
 * then 96; other video drivers get 96 directly.
 */
#include "platform/system/Screen.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>

#include "platform/system/desktop/X11Driver.h"

namespace {

constexpr int kDefaultPixelsPerInch = 96;

int XftDpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return 0;
  // The resource manager has to be initialised before a string database can be built.
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (!database) return 0;
  char* type = nullptr;
  XrmValue value{};
  int dpi = 0;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    // A value of "120.5" parses to 120.5 and rounds to 121; text that is not a number gives 0,
    // which falls through to the physical size.
    dpi = static_cast<int>(std::lround(std::atof(value.addr)));
  }
  XrmDestroyDatabase(database);
  return dpi;
}

int PhysicalDpi(Display* display) {
  int screen = DefaultScreen(display);
  int millimetres = DisplayHeightMM(display, screen);
  // A screen that reports no height in millimetres gives 0, so the default applies.
  if (millimetres <= 0) return 0;
  // For example 1080 pixels over 286 mm: 1080 × 25.4 / 286 ≈ 95.9, rounded to 96.
  return static_cast<int>(std::lround(DisplayHeight(display, screen) * 25.4 / millimetres));
}

int ReadPixelsPerInch() {
  if (!VideoDriverIsX11()) return kDefaultPixelsPerInch;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return kDefaultPixelsPerInch;
  int dpi = XftDpi(display);
  if (dpi <= 0) dpi = PhysicalDpi(display);
  XCloseDisplay(display);
  return dpi > 0 ? dpi : kDefaultPixelsPerInch;
}

}  // namespace

int ScreenPixelsPerInch() {
  // Read once, on the first call, through a short-lived connection of its own; later desktop
  // changes are not seen.
  static const int dpi = ReadPixelsPerInch();
  return dpi;
}

int ScreenBitsPerPixel() {
  SDL_DisplayMode mode;
  // When SDL cannot give display 0's mode, 24 bits are assumed.
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return 24;
  return SDL_BITSPERPIXEL(mode.format);
}
