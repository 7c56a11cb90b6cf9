/*
 * Compares SDL's current video driver name with x11.
 */
#include "platform/system/desktop/X11Driver.h"

#include <SDL2/SDL.h>

bool VideoDriverIsX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && SDL_strcmp(driver, "x11") == 0;
}
