/*
 * Renders the stop sign once, at construction, into a 32 by 32 ARGB surface, which Paint draws at
 * the control's corner and the destructor frees. StopPixel samples each pixel at its centre: the
 * coverage of the disc gives the alpha, and the coverage of the two diagonal strokes blends red
 * towards white, which softens every edge. If the surface cannot be made, Paint draws nothing.
 */
#include "platform/gui/TStopIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/graphics/ArgbImage.h"
#include "platform/graphics/TCanvas.h"

namespace {

// Coverage of a pixel by a shape whose signed distance (negative inside) is d.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float DistanceToSegment(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax;
  float vy = by - ay;
  // The point is projected onto the segment, and t is clamped so that points past either end
  // measure to that endpoint.
  float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

std::uint32_t StopPixel(int x, int y) {
  constexpr float kCentre = TStopIcon::kSize / 2.0f;
  constexpr float kRadius = kCentre - 1.0f;
  constexpr float kArm = 7.0f;
  constexpr float kHalfStroke = 1.6f;
  float px = x + 0.5f;
  float py = y + 0.5f;
  // The distance is measured from the disc's rim at radius 15, so a pixel centre lying exactly on
  // the rim gets coverage 0.5.
  float disc = Coverage(std::hypot(px - kCentre, py - kCentre) - kRadius);
  float cross = std::max(
      Coverage(DistanceToSegment(px, py, kCentre - kArm, kCentre - kArm, kCentre + kArm, kCentre + kArm) - kHalfStroke),
      Coverage(DistanceToSegment(px, py, kCentre - kArm, kCentre + kArm, kCentre + kArm, kCentre - kArm) - kHalfStroke));
  // When cross is 0 the colour is red (220, 30, 30); when cross is 1 it is white; values in
  // between mix the two.
  auto channel = [&](float red, float white) { return static_cast<std::uint32_t>(red + (white - red) * cross); };
  std::uint32_t alpha = static_cast<std::uint32_t>(255 * disc);
  return (alpha << 24) | (channel(220, 255) << 16) | (channel(30, 255) << 8) | channel(30, 255);
}

SDL_Surface* MakeStopImage() {
  SDL_Surface* image = CreateArgbImage({TStopIcon::kSize, TStopIcon::kSize}, StopPixel);
  if (!image) return nullptr;
  SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
  return image;
}

}  // namespace

TStopIcon::TStopIcon(TCustomForm& parent, std::string name)
    : TControl(parent, std::move(name)), image_(MakeStopImage()) {}

TStopIcon::~TStopIcon() { SDL_FreeSurface(image_); }

void TStopIcon::Paint(TCanvas& canvas) {
  if (image_) canvas.Draw(Left(), Top(), image_);
}
