#pragma once

// Writes 8-bit RGB or RGBA pictures as PNG files with libpng: the icons of the
// menu entry and the screenshot of the window.

#include <png.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace png_file {

// `pixels` holds the rows top to bottom, `channels` (3 or 4) bytes per pixel.
inline void WritePng(const std::filesystem::path& file, int width, int height, int channels,
                     const std::vector<unsigned char>& pixels) {
  if (channels != 3 && channels != 4) throw std::invalid_argument("a PNG is written from RGB or RGBA pixels");
  if (pixels.size() != static_cast<std::size_t>(width) * height * channels) {
    throw std::invalid_argument("the pixels do not fill " + file.string());
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  int written = png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), width * channels, nullptr);
  png_image_free(&image);
  if (!written) throw std::runtime_error("cannot write " + file.string() + ": " + image.message);
}

}  // namespace png_file
