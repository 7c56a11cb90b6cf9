#pragma once

// Progressive JPEG files with more scans than any encoder writes: the last
// scan of a real file, with the tables written for it, repeated. A decoder
// takes each copy as one more pass over the whole picture.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace many_scans {

inline unsigned char ByteAt(const std::string& jpeg, std::size_t at) { return static_cast<unsigned char>(jpeg[at]); }

// Where the entropy-coded data from `at` on ends: at the first marker that is
// neither a stuffed 0xFF byte nor a restart marker.
inline std::size_t EndOfScanData(const std::string& jpeg, std::size_t at) {
  for (; at + 1 < jpeg.size(); ++at) {
    unsigned char next = ByteAt(jpeg, at + 1);
    if (ByteAt(jpeg, at) == 0xFF && next != 0x00 && (next < 0xD0 || next > 0xD7)) return at;
  }
  return jpeg.size();
}

// The file with its last scan repeated until it holds `scans` scans in all.
inline std::string WithScans(const std::string& jpeg, int scans) {
  constexpr unsigned char kStartOfScan = 0xDA;
  constexpr unsigned char kEndOfImage = 0xD9;
  std::size_t at = 2;  // after the start-of-image marker
  std::size_t afterPreviousScan = at;
  std::size_t lastScanUnit = std::string::npos;
  std::size_t endOfImage = std::string::npos;
  int found = 0;
  while (at + 2 <= jpeg.size() && ByteAt(jpeg, at) == 0xFF) {
    unsigned char marker = ByteAt(jpeg, at + 1);
    if (marker == kEndOfImage) {
      endOfImage = at;
      break;
    }
    if (at + 4 > jpeg.size()) break;
    std::size_t length = static_cast<std::size_t>(ByteAt(jpeg, at + 2)) << 8 | ByteAt(jpeg, at + 3);
    at += 2 + length;
    if (marker == kStartOfScan) {
      ++found;
      lastScanUnit = afterPreviousScan;  // the tables for this scan come first
      at = EndOfScanData(jpeg, at);
      afterPreviousScan = at;
    }
  }
  if (found < 2 || endOfImage == std::string::npos || scans < found) {
    throw std::invalid_argument("not a progressive JPEG file with fewer scans than asked for");
  }
  std::string unit = jpeg.substr(lastScanUnit, endOfImage - lastScanUnit);
  std::string result = jpeg.substr(0, endOfImage);
  for (int i = found; i < scans; ++i) result += unit;
  return result + jpeg.substr(endOfImage);
}

// A cjpeg scan script for a greyscale picture: the DC coefficients, then all
// AC coefficients at once.
inline constexpr char kGreyscaleTwoScans[] = "0: 0-0, 0, 0;\n0: 1-63, 0, 0;\n";

}  // namespace many_scans
