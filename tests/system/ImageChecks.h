#pragma once

#include <span>
#include <string>
#include <vector>

#include "RgbImage.h"
#include "SketchLayout.h"

struct PixelAt {
  int x = 0;
  int y = 0;
};

// The client area as it must look with nothing but the picture on black: the
// picture's top-left corner at (8, 8), cut at 321 x 321.
RgbImage ClientWithPicture(const RgbImage& picture);

// Pixels of the area where the two images differ by more than the tolerance
// in some channel, leaving out the skipped areas.
std::vector<PixelAt> Differences(const RgbImage& shown, const RgbImage& expected, Area area,
                                 std::span<const Area> skipped = {}, int tolerance = 0);

// "n pixels differ, first at (x, y): shown ... expected ..." for a failure.
std::string Describe(const std::vector<PixelAt>& differences, const RgbImage& shown, const RgbImage& expected);

// The stars' colours: white, and navy under the pointer, with room for the
// edges of glyphs.
inline bool IsWhite(Rgb c) { return c.r >= 220 && c.g >= 220 && c.b >= 220; }
inline bool IsNavy(Rgb c) { return c.r <= 40 && c.g <= 40 && c.b >= 90 && c.b <= 170; }

// The red of the error box's stop sign.
inline bool IsStopSignRed(Rgb c) { return c.r >= 200 && c.g <= 80; }

// Whether some pixel of the area has the colour.
bool Shows(const RgbImage& shown, Area area, bool (*colour)(Rgb));

// How far to the right of `left` the pixels that differ reach in the area
// (0 when none differ).
int ExtentFrom(int left, const std::vector<PixelAt>& differences);

// With SKETCH_SCREENSHOT_DIR set, saves the image there as <name>.png: the
// desktop's views, for the software centre and to hold the page's to.
void SaveScreenshot(const RgbImage& shown, const std::string& name);
