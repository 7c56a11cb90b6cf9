/*
 * Builds a surface pixel by pixel from a callback, stepping rows by the surface's pitch because
 * rows may be padded beyond four bytes per pixel.
 */
#include "platform/graphics/ArgbImage.h"

SDL_Surface* CreateArgbImage(TSize size, const std::function<std::uint32_t(int x, int y)>& pixelAt) {
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, size.Width, size.Height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!image) return nullptr;
  for (int y = 0; y < image->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image->pixels) + y * image->pitch);
    for (int x = 0; x < image->w; ++x) row[x] = pixelAt(x, y);
  }
  return image;
}
