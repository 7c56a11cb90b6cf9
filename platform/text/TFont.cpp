/*
 * Each setter stores a new value and calls OnChange only when it differs from the held one, so
 * setting the same name, height, style, colour or charset again never makes the owner refit or
 * repaint.
 */
#include "platform/text/TFont.h"

#include <utility>

#include "platform/graphics/Geometry.h"

void TFont::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

void TFont::SetStyle(TFontStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetCharset(std::uint8_t charset) {
  if (charset == charset_) return;
  charset_ = charset;
  Changed();
}

// Goes through whole points and keeps the height's sign: height -12 at 96 per inch is 9 points,
// scaled by 2/1 to 18, and back to a height of -24.
void TFont::ScaleBy(int numerator, int denominator, int pixelsPerInch) {
  int points = MulDiv(-height_, 72, pixelsPerInch);
  points = MulDiv(points, numerator, denominator);
  SetHeight(-MulDiv(points, pixelsPerInch, 72));
}

void TFont::Changed() {
  if (OnChange) OnChange();
}
