#pragma once

// The bytes of a JPEG file up to where its first scan's data begins: all that
// a reader of its header looks at. Files made of it and zeros begin like a
// real picture.

#include <cstddef>
#include <stdexcept>
#include <string>

inline std::string JpegHeaderOf(const std::string& jpeg) {
  constexpr unsigned char kStartOfScan = 0xDA;
  auto byteAt = [&jpeg](std::size_t at) { return static_cast<unsigned char>(jpeg[at]); };
  std::size_t at = 2;  // after the start-of-image marker
  // Marker by marker, each with its length after it.
  while (at + 4 <= jpeg.size() && byteAt(at) == 0xFF) {
    std::size_t end = at + 2 + (static_cast<std::size_t>(byteAt(at + 2)) << 8 | byteAt(at + 3));
    if (byteAt(at + 1) == kStartOfScan) return jpeg.substr(0, end);
    at = end;
  }
  throw std::runtime_error("no scan header");
}
