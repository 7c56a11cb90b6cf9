/*
 * Compares captured client images with expected ones pixel by pixel. ClientWithPicture builds the
 * expected image. Differences lists the pixels that break the tolerance, and Describe and
 * ExtentFrom turn that list into a failure message or a width. Shows looks for a colour, and
 * SaveScreenshot writes a capture as PNG. No state is shared: each function works only on the
 * images it is handed.
 */
#include "ImageChecks.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tools/PngFile.h"

namespace {

// One channel off by more than the tolerance is enough: with tolerance 0, (10, 20, 30) and (10,
// 20, 31) differ; with tolerance 1 they do not.
bool Differ(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance;
}

}  // namespace

RgbImage ClientWithPicture(const RgbImage& picture) {
  RgbImage area(kPictureArea.width, kPictureArea.height);
  area.Paste(picture, 0, 0);
  RgbImage client(kClientSize, kClientSize);
  client.Paste(area, kPictureArea.x, kPictureArea.y);
  return client;
}

std::vector<PixelAt> Differences(const RgbImage& shown, const RgbImage& expected, Area area,
                                 std::span<const Area> skipped, int tolerance) {
  std::vector<PixelAt> differences;
  // The area is half-open and scanned row by row, so the first difference listed is the topmost,
  // then the leftmost; Describe reports that one as first.
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      // A pixel inside any skipped area is left out, however the skipped areas overlap.
      bool skip = std::any_of(skipped.begin(), skipped.end(), [&](const Area& s) { return s.Contains(x, y); });
      if (!skip && Differ(shown.At(x, y), expected.At(x, y), tolerance)) differences.push_back({x, y});
    }
  }
  return differences;
}

std::string Describe(const std::vector<PixelAt>& differences, const RgbImage& shown, const RgbImage& expected) {
  std::ostringstream text;
  // An empty list gives just "0 pixels differ".
  text << differences.size() << " pixels differ";
  if (!differences.empty()) {
    const PixelAt& first = differences.front();
    text << ", first at (" << first.x << ", " << first.y << "): shown " << shown.At(first.x, first.y)
         << ", expected " << expected.At(first.x, first.y);
  }
  return text.str();
}

int ExtentFrom(int left, const std::vector<PixelAt>& differences) {
  // Starting one left of `left` makes the result 0 when no pixel reaches `left`; left 10 with
  // differences at x 12 and 15 gives 15 - 10 + 1 = 6.
  int right = left - 1;
  for (const PixelAt& pixel : differences) right = std::max(right, pixel.x);
  return right - left + 1;
}

void SaveScreenshot(const RgbImage& shown, const std::string& name) {
  const char* folder = std::getenv("SKETCH_SCREENSHOT_DIR");
  // Unset or empty: nothing is written.
  if (!folder || !*folder) return;
  std::vector<unsigned char> rgb;
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) {
      Rgb c = shown.At(x, y);
      // Row-major, three bytes a pixel, matching the channel count of 3 given to WritePng.
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  png_file::WritePng(std::filesystem::path(folder) / (name + ".png"), shown.Width(), shown.Height(), 3, rgb);
}

bool Shows(const RgbImage& shown, Area area, bool (*colour)(Rgb)) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      // Stops at the first match; an empty area shows nothing.
      if (colour(shown.At(x, y))) return true;
    }
  }
  return false;
}
