#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>

#include "platform/graphics/Geometry.h"

// A 32-bit ARGB surface whose every pixel is pixelAt(x, y), for images the
// program draws itself (icons); null when SDL cannot make the surface.
SDL_Surface* CreateArgbImage(TSize size, const std::function<std::uint32_t(int x, int y)>& pixelAt);
