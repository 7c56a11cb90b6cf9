// The dialogue driven by a real pointer: which gestures on the stars perform
// a step, the hover colour of the stars, and the end at the 115th click.

// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include <gtest/gtest.h>

#include <X11/X.h>

#include <sstream>
#include <string>
#include <vector>

#include "PaintedSketch.h"
#include "SketchLayout.h"
#include "Waiting.h"

namespace {

constexpr milliseconds kStepTimeout(3000);
constexpr milliseconds kSettle(300);
// Longer than the window system's double-click time of 500 ms.
constexpr milliseconds kPastDoubleClick(650);
// A leave is noticed within one 60 ms tick, but a loaded machine under the
// sanitizers has been seen to take more than 400 ms to show it; the waits end
// as soon as the colour shows, so the bound only catches a colour never shown.
constexpr milliseconds kColourTimeout(3000);
constexpr milliseconds kExitTimeout(5000);

// The talk label as it looks after each of the first steps, taken from
// single clicks spaced beyond the double-click time, each seen to arrive.
std::vector<RgbImage> TalkAfterSteps(int lastStep) {
  PaintedSketch sketch;
  EXPECT_TRUE(sketch.Ready()) << sketch.Problem();
  SketchSession& session = sketch.Session();
  session.MoveTo(kStarsCentreX, kStarsCentreY);
  std::vector<RgbImage> talk{session.CaptureClient(kTalkArea.x, kTalkArea.y, kTalkArea.width, kTalkArea.height)};
  for (int step = 1; step <= lastStep; ++step) {
    Pause(kPastDoubleClick);
    session.Input().Click(Button1);
    RgbImage shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
          shown = session.CaptureClient(kTalkArea.x, kTalkArea.y, kTalkArea.width, kTalkArea.height);
          return shown != talk.back();
        },
        kStepTimeout))
        << "step " << step << " did not show";
    Pause(kSettle);
    talk.push_back(session.CaptureClient(kTalkArea.x, kTalkArea.y, kTalkArea.width, kTalkArea.height));
  }
  return talk;
}

RgbImage ShownTalk(SketchSession& session) {
  return session.CaptureClient(kTalkArea.x, kTalkArea.y, kTalkArea.width, kTalkArea.height);
}

// Every second quick press is the second press of a double-click and performs
// no step; a lost press changes the count in some row.
TEST(DialogueTest, QuickPressesPerformOneStepForEveryTwo) {
  struct Row {
    int presses;
    int steps;
  };
  const Row rows[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}};
  const std::vector<RgbImage> talk = TalkAfterSteps(3);
  ASSERT_EQ(talk.size(), 4u);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.presses) + " quick presses");
    PaintedSketch sketch;
    ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
    SketchSession& session = sketch.Session();
    session.MoveTo(kStarsCentreX, kStarsCentreY);
    session.Input().QuickPresses(Button1, row.presses);
    EXPECT_TRUE(WaitUntil([&] { return ShownTalk(session) == talk[row.steps]; }, kStepTimeout))
        << "the talk label does not show step " << row.steps;
    Pause(kSettle);
    EXPECT_TRUE(ShownTalk(session) == talk[row.steps]) << "more steps followed";
  }
}

enum class Arrival { Plain, ActivatingTheWindow };

struct ArrivalCase {
  std::string name;
  Arrival arrival;
};

void PrintTo(const ArrivalCase& c, std::ostream* out) { *out << c.name; }

const ArrivalCase kArrivals[] = {
    {"Plain", Arrival::Plain},
    {"ActivatingTheWindow", Arrival::ActivatingTheWindow},
};

class ClickArrivalTest : public testing::TestWithParam<ArrivalCase> {};

// The click that gives the window the focus is a click like any other.
TEST_P(ClickArrivalTest, OneClickOnTheStarsPerformsOneStep) {
  PaintedSketch sketch;
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  SketchSession& session = sketch.Session();
  std::optional<XClient::WindowInfo> window = session.MainWindow();
  ASSERT_TRUE(window);
  session.MoveTo(kStarsCentreX, kStarsCentreY);
  if (GetParam().arrival == Arrival::Plain) {
    session.Input().Click(Button1);
  } else {
    session.X().DropFocus();
    session.Input().FocusAndClick(window->id, Button1);
  }
  EXPECT_TRUE(WaitUntil([&] { return !sketch.Ink(kTalkFirstLine).empty(); }, kStepTimeout)) << "no step performed";
  Pause(kSettle);
  EXPECT_TRUE(sketch.Ink(kTalkFourthLine).empty()) << "more than one step performed";
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClickArrivalTest, testing::ValuesIn(kArrivals),
                         [](const testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

TEST(DialogueTest, OnlyALeftPressAndReleaseOnTheStarsPerformsAStep) {
  PaintedSketch sketch;
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  SketchSession& session = sketch.Session();
  XInput& input = session.Input();

  // Pressed on the stars, released on the picture.
  session.MoveTo(kStarsCentreX, kStarsCentreY);
  input.Press(Button1);
  session.MoveTo(kPictureX, kPictureY);
  input.Release(Button1);
  Pause(kPastDoubleClick);
  // Pressed on the picture, released on the stars.
  input.Press(Button1);
  session.MoveTo(kStarsCentreX, kStarsCentreY);
  input.Release(Button1);
  Pause(kPastDoubleClick);
  // The other buttons.
  input.Click(Button3);
  input.Click(Button2);
  // Clicks on the talk label, the picture and the title.
  session.ClickAt(kTalkFirstLine.x + 2, kTalkFirstLine.y + 5);
  session.ClickAt(kPictureX, kPictureY);
  session.ClickAt(kTitleArea.x + 20, 4);
  Pause(kSettle);
  EXPECT_TRUE(sketch.Ink(kTalkArea).empty()) << "a gesture performed a step";

  // A plain click still performs the first step.
  Pause(kPastDoubleClick);
  session.ClickAt(kStarsCentreX, kStarsCentreY);
  EXPECT_TRUE(WaitUntil([&] { return !sketch.Ink(kTalkFirstLine).empty(); }, kStepTimeout))
      << "a click on the stars performed no step";
  Pause(kSettle);
  EXPECT_TRUE(sketch.Ink(kTalkFourthLine).empty()) << "the click performed more than the first step";
}

TEST(DialogueTest, StarsTurnNavyUnderThePointerAndWhiteWhenItLeaves) {
  PaintedSketch sketch;
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  SketchSession& session = sketch.Session();
  EXPECT_TRUE(sketch.StarsAre(IsWhite)) << sketch.StarsColour();

  session.MoveTo(kStarsCentreX, kStarsCentreY);
  EXPECT_TRUE(WaitUntil([&] { return sketch.StarsAre(IsNavy); }, kColourTimeout)) << sketch.StarsColour();
  // Off the stars onto the picture.
  session.MoveTo(kPictureX, kPictureY);
  EXPECT_TRUE(WaitUntil([&] { return sketch.StarsAre(IsWhite); }, kColourTimeout)) << sketch.StarsColour();

  session.MoveTo(kStarsCentreX, kStarsCentreY);
  EXPECT_TRUE(WaitUntil([&] { return sketch.StarsAre(IsNavy); }, kColourTimeout)) << sketch.StarsColour();
  // Straight out of the window, with no move over anything else in it.
  session.Input().MoveTo(10, 10);
  EXPECT_TRUE(WaitUntil([&] { return sketch.StarsAre(IsWhite); }, kColourTimeout)) << sketch.StarsColour();
}

struct FlickCase {
  std::string name;
  std::vector<std::pair<int, int>> path;  // client coordinates, from the picture
  bool navyAfter;
};

void PrintTo(const FlickCase& c, std::ostream* out) { *out << c.name; }

// Outside the window, left of it and above it.
constexpr std::pair<int, int> kOutside{-200, -100};

std::vector<std::pair<int, int>> AcrossTheStars() {
  std::vector<std::pair<int, int>> path;
  for (int x = kStarsArea.x - 20; x <= kStarsArea.x + kStarsArea.width + 20; x += 4) path.emplace_back(x, kStarsCentreY);
  path.emplace_back(kPictureX, kPictureY);
  return path;
}

const FlickCase kFlicks[] = {
    {"Onto", {{kStarsCentreX, kStarsCentreY}}, true},
    {"OntoAndOffInsideTheWindow", {{kStarsCentreX, kStarsCentreY}, {kPictureX, kPictureY}}, false},
    {"OntoAndOutOfTheWindow", {{kStarsCentreX, kStarsCentreY}, kOutside}, false},
    {"AcrossInOneSweep", AcrossTheStars(), false},
};

class HoverFlickTest : public testing::TestWithParam<FlickCase> {};

// However quickly the pointer goes, the stars end navy under it and white
// once it has gone. Each flick is repeated; between two, a slow visit to the
// stars shows that the moves reach the program.
TEST_P(HoverFlickTest, StarsEndInTheColourOfWhereThePointerIs) {
  PaintedSketch sketch;
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  SketchSession& session = sketch.Session();
  for (int flick = 1; flick <= 5; ++flick) {
    SCOPED_TRACE("flick " + std::to_string(flick));
    session.MoveTo(kPictureX, kPictureY);
    ASSERT_TRUE(WaitUntil([&] { return sketch.StarsAre(IsWhite); }, kColourTimeout)) << sketch.StarsColour();
    session.MoveThrough(GetParam().path);
    if (GetParam().navyAfter) {
      EXPECT_TRUE(WaitUntil([&] { return sketch.StarsAre(IsNavy); }, kColourTimeout)) << sketch.StarsColour();
    } else {
      Pause(kSettle);
      EXPECT_TRUE(sketch.StarsAre(IsWhite)) << sketch.StarsColour();
    }
    session.MoveTo(kStarsCentreX, kStarsCentreY);
    ASSERT_TRUE(WaitUntil([&] { return sketch.StarsAre(IsNavy); }, kColourTimeout)) << sketch.StarsColour();
  }
}

INSTANTIATE_TEST_SUITE_P(Flicks, HoverFlickTest, testing::ValuesIn(kFlicks),
                         [](const testing::TestParamInfo<FlickCase>& info) { return info.param.name; });

// The double-click time is set to nothing, so that quick clicks are all
// single clicks.
TEST(DialogueTest, TheHundredAndFifteenthClickEndsTheProgram) {
  PaintedSketch sketch({"SDL_MOUSE_DOUBLE_CLICK_TIME=0"});
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  SketchSession& session = sketch.Session();
  session.MoveTo(kStarsCentreX, kStarsCentreY);
  ASSERT_TRUE(WaitUntil([&] { return sketch.StarsAre(IsNavy); }, kColourTimeout)) << sketch.StarsColour();

  for (int click = 1; click <= 114; ++click) session.Input().Click(Button1);
  // Input is handled in order: once the stars have seen the pointer leave,
  // every click before has been handled.
  session.MoveTo(kPictureX, kPictureY);
  ASSERT_TRUE(WaitUntil([&] { return sketch.StarsAre(IsWhite); }, kStepTimeout))
      << (session.Program().Running() ? sketch.StarsColour() : "the program ended before the 115th click");
  Pause(kSettle);
  ASSERT_TRUE(session.Program().Running()) << "the program ended before the 115th click";
  EXPECT_FALSE(sketch.Ink(kTalkFirstLine).empty()) << "the closing line is not shown";

  session.ClickAt(kStarsCentreX, kStarsCentreY);
  std::optional<int> code = session.Program().WaitForExit(kExitTimeout);
  ASSERT_TRUE(code) << "the 115th click did not end the program";
  EXPECT_EQ(*code, 0) << "standard error: " << session.ErrorOutput();
}

}  // namespace
