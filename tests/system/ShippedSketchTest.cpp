// The piece as it ships: its own picture in a real window, the texts drawn
// over it at the fullest steps of the dialogue and with the stars under the
// pointer. Each of these views is also saved as a screenshot (SaveScreenshot),
// for the software centre, the page's tests and for looking at.

// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include <gtest/gtest.h>

#include <X11/X.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ImageChecks.h"
#include "JpegTools.h"
#include "SketchFolder.h"
#include "SketchLayout.h"
#include "SketchSession.h"
#include "Waiting.h"

namespace {

namespace fs = std::filesystem;

constexpr milliseconds kPaintTimeout(5000);
constexpr milliseconds kStepTimeout(5000);
constexpr int kLineHeight = 15;

Area TalkLine(int line) { return {kTalkFirstLine.x, kTalkFirstLine.y + (line - 1) * kLineHeight, kTalkFirstLine.width, kLineHeight}; }


class ShippedSketchTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"sketch5422493.jpg", "r1.wav"}) {
      fs::copy_file(fs::path(SOURCE_DIR) / "[]" / file, folder_.Root() / "[]" / file);
    }
    expected_ = ClientWithPicture(DecodeJpeg(folder_.PicturePath(), {"-dct", "float"}));
    // Quick clicks are all single clicks.
    SketchSession::Options options;
    options.environment = {"SDL_MOUSE_DOUBLE_CLICK_TIME=0"};
    session_ = std::make_unique<SketchSession>(folder_, options);
  }

  SketchSession& Session() { return *session_; }
  const RgbImage& Expected() const { return expected_; }

  // The pixels of the area that a label draws over the picture.
  std::vector<Rgb> Ink(const RgbImage& shown, Area area) const {
    std::vector<Rgb> ink;
    for (const PixelAt& p : Differences(shown, expected_, area, {}, 40)) ink.push_back(shown.At(p.x, p.y));
    return ink;
  }

  bool StarsAre(bool (*colour)(Rgb)) {
    std::vector<Rgb> ink = Ink(session_->CaptureClient(), kStarsArea);
    return std::any_of(ink.begin(), ink.end(), colour);
  }

  // Clicks the stars until the dialogue stands at the step, and waits until
  // every click has been handled: input is handled in order, so once the
  // stars have seen the pointer leave, the clicks before have been taken.
  void ClickOnTo(int step) {
    session_->MoveTo(kStarsCentreX, kStarsCentreY);
    ASSERT_TRUE(WaitUntil([&] { return StarsAre(IsNavy); }, kStepTimeout)) << "the pointer never reached the stars";
    for (; step_ < step; ++step_) session_->Input().Click(Button1);
    session_->MoveTo(kPictureX, kPictureY);
    ASSERT_TRUE(WaitUntil([&] { return StarsAre(IsWhite); }, kStepTimeout)) << "the clicks were not all handled";
  }

 private:
  SketchFolder folder_;
  RgbImage expected_;
  std::unique_ptr<SketchSession> session_;
  int step_ = 0;
};

TEST_F(ShippedSketchTest, ShowsItsPictureWithEveryTextInWhiteOverIt) {
  ASSERT_TRUE(Session().WaitForMainWindow());
  RgbImage shown;
  std::vector<PixelAt> differences;
  WaitUntil(
      [&] {
        shown = Session().CaptureClient();
        differences = Differences(shown, Expected(), {0, 0, kClientSize, kClientSize}, kLabelAreas);
        return differences.empty();
      },
      kPaintTimeout);
  ASSERT_TRUE(differences.empty()) << Describe(differences, shown, Expected());
  EXPECT_FALSE(Differences(shown, Expected(), kTitleArea).empty()) << "the title line does not show";
  SaveScreenshot(shown, "start");

  // The steps, each with the last line its text reaches: the first line, a
  // long fourth line, and six lines with a blank one among them.
  const std::pair<int, int> steps[] = {{1, 1}, {50, 4}, {85, 6}};
  for (auto [step, lastLine] : steps) {
    SCOPED_TRACE("step " + std::to_string(step));
    ClickOnTo(step);
    RgbImage atStep;
    ASSERT_TRUE(WaitUntil(
        [&] {
          atStep = Session().CaptureClient();
          return !Ink(atStep, TalkLine(lastLine)).empty() && Ink(atStep, TalkLine(lastLine + 1)).empty();
        },
        kStepTimeout))
        << "the text of the step does not end on line " << lastLine << ": " << Ink(atStep, TalkLine(lastLine)).size()
        << " pixels of ink on it, " << Ink(atStep, TalkLine(lastLine + 1)).size() << " on the next";
    std::vector<Rgb> text = Ink(atStep, kTalkArea);
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), IsWhite)) << "the text is not white";
    SaveScreenshot(atStep, "step-" + std::to_string(step));
  }

  Session().MoveTo(kStarsCentreX, kStarsCentreY);
  ASSERT_TRUE(WaitUntil([&] { return StarsAre(IsNavy); }, kStepTimeout)) << "the stars do not turn navy";
  SaveScreenshot(Session().CaptureClient(), "stars-hovered");
}

}  // namespace
