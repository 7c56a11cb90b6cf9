/*
 * Runs the piece on a test pattern, waits until its window shows that pattern, then reads ink, the
 * pixels that differ from the expected client, out of later captures. The constructor writes the
 * pattern, decodes the written file back into the expected client, starts the session and sets
 * either ready_ or problem_. Ink and StrongestInk each take a fresh capture and compare it with
 * expected_. StarsAre and StarsColour read the stars area through StrongestInk.
 */
#include "PaintedSketch.h"

#include <cstdlib>
#include <sstream>

#include "JpegTools.h"
#include "SketchLayout.h"
#include "TestPattern.h"
#include "Waiting.h"

namespace {

constexpr milliseconds kPaintTimeout(5000);

int Contrast(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

}  // namespace

PaintedSketch::PaintedSketch(const std::vector<std::string>& environment)
    : PaintedSketch([&] {
        SketchSession::Options options;
        options.environment = environment;
        return options;
      }()) {}

PaintedSketch::PaintedSketch(const SketchSession::Options& options) {
  folder_.WritePicture(MakeTestPattern(kPictureArea.width, kPictureArea.height), {});
  // The expected client comes from the written file decoded again, not from the pattern, so
  // whatever the JPEG changed is expected as well.
  expected_ = ClientWithPicture(DecodeJpeg(folder_.PicturePath(), {"-dct", "float"}));
  session_ = std::make_unique<SketchSession>(folder_, options);
  if (!session_->WaitForMainWindow()) {
    problem_ = "the window did not come up; top-level windows:";
    // Lists the named top-level windows with their frames, marking unmapped ones, for the failure
    // message.
    for (const XClient::WindowInfo& w : session_->X().TopLevelWindows()) {
      if (w.className.empty()) continue;
      problem_ += " \"" + w.className + "\" frame at (" + std::to_string(w.frameX) + ", " + std::to_string(w.frameY) +
                  ")" + (w.viewable ? "" : " unmapped") + ";";
    }
    return;
  }
  // The whole client must match exactly, except the label areas.
  ready_ = WaitUntil(
      [&] { return Differences(session_->CaptureClient(), expected_, {0, 0, kClientSize, kClientSize}, kLabelAreas).empty(); },
      kPaintTimeout);
  if (!ready_) problem_ = "the window does not show the picture";
}

std::vector<PixelAt> PaintedSketch::Ink(Area area, int tolerance) {
  return Differences(session_->CaptureClient(), expected_, area, {}, tolerance);
}

std::optional<Rgb> PaintedSketch::StrongestInk(Area area) {
  RgbImage shown = session_->CaptureClient();
  std::optional<Rgb> strongest;
  int best = 0;
  // Tolerance 40 drops faint differences. Contrast sums the channels, so (250, 250, 250) shown
  // over (10, 10, 10) scores 720. The strict > keeps the first of equals, and with no ink the
  // result is empty.
  for (const PixelAt& p : Differences(shown, expected_, area, {}, 40)) {
    int contrast = Contrast(shown.At(p.x, p.y), expected_.At(p.x, p.y));
    if (contrast > best) {
      best = contrast;
      strongest = shown.At(p.x, p.y);
    }
  }
  return strongest;
}

bool PaintedSketch::StarsAre(bool (*colour)(Rgb)) {
  std::optional<Rgb> ink = StrongestInk(kStarsArea);
  // With no ink, no colour matches.
  return ink && colour(*ink);
}

std::string PaintedSketch::StarsColour() {
  std::optional<Rgb> ink = StrongestInk(kStarsArea);
  std::ostringstream text;
  if (ink) {
    text << "the stars' strongest pixel is " << *ink;
  } else {
    text << "no stars";
  }
  return text.str();
}
