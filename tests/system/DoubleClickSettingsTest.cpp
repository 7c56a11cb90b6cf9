// Double-clicks on the stars under the desktop's double-click time and
// distance, published by an XSETTINGS manager, and under the defaults where
// no manager runs.

// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "PaintedSketch.h"
#include "SketchLayout.h"
#include "Waiting.h"
#include "XSettingsManager.h"

namespace {

constexpr milliseconds kStepTimeout(3000);
constexpr milliseconds kSettle(300);
// A leave is noticed within one 60 ms tick; the rest is room for a busy machine.
constexpr milliseconds kColourTimeout(3000);

// Step 1 writes the first line of the talk label, step 2 adds the fourth,
// step 3 replaces both with one first line, step 4 blanks the label.
bool FirstLineShown(PaintedSketch& sketch) { return !sketch.Ink(kTalkFirstLine).empty(); }
bool FourthLineShown(PaintedSketch& sketch) { return !sketch.Ink(kTalkFourthLine).empty(); }
bool ThirdStepShown(PaintedSketch& sketch) { return FirstLineShown(sketch) && !FourthLineShown(sketch); }

// The pointer goes over the stars and off them again. A leave is found only
// when the program has worked off its messages, right after it has taken what
// the desktop announced: once the stars are white again, settings published
// before this call are in force.
::testing::AssertionResult ProgramHasCaughtUp(PaintedSketch& sketch) {
  SketchSession& session = sketch.Session();
  session.MoveTo(kStarsCentreX, kStarsCentreY);
  if (!WaitUntil([&] { return sketch.StarsAre(IsNavy); }, kColourTimeout)) {
    return ::testing::AssertionFailure() << "the stars did not turn navy under the pointer";
  }
  session.MoveTo(kPictureX, kPictureY);
  if (!WaitUntil([&] { return sketch.StarsAre(IsWhite); }, kColourTimeout)) {
    return ::testing::AssertionFailure() << "the stars did not turn white when the pointer left";
  }
  return ::testing::AssertionSuccess();
}

void ClickStars(SketchSession& session, int offset = 0) { session.ClickAt(kStarsCentreX + offset, kStarsCentreY); }

// Two clicks on the stars, `gap` apart in time and `apart` pixels apart
// across; the gap is part of the gesture, not a wait for the program.
// A click holds the button a while, so the gap runs from the first press.
void ClickTwice(SketchSession& session, milliseconds gap, int apart) {
  auto first = std::chrono::steady_clock::now();
  ClickStars(session, -apart / 2);
  std::this_thread::sleep_until(first + gap);
  ClickStars(session, apart - apart / 2);
}

// A press that performs step 2 and, `gap` after it, one that performs step 3.
// A second press taken as a double-click would leave step 2 on the screen.
::testing::AssertionResult TwoClicksMakeTwoSteps(PaintedSketch& sketch, milliseconds gap) {
  auto first = std::chrono::steady_clock::now();
  ClickStars(sketch.Session());
  if (!WaitUntil([&] { return FourthLineShown(sketch); }, kStepTimeout)) {
    return ::testing::AssertionFailure() << "the first click performed no step";
  }
  std::this_thread::sleep_until(first + gap);
  ClickStars(sketch.Session());
  if (!WaitUntil([&] { return ThirdStepShown(sketch); }, kStepTimeout)) {
    return ::testing::AssertionFailure() << "the second click, " << gap.count() << " ms later, performed no step";
  }
  return ::testing::AssertionSuccess();
}

SketchSession::Options WithDesktop(std::optional<std::string> settings) {
  SketchSession::Options options;
  options.desktopSettings = std::move(settings);
  return options;
}

bool ManagerMissing() { return XSettingsManager::ProgramPath().empty(); }

struct PairCase {
  const char* name;
  std::optional<std::string> desktop;  // the manager's settings; nothing: no manager
  milliseconds gap;
  int apart;
  int steps;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class TwoClicks : public testing::TestWithParam<PairCase> {};

TEST_P(TwoClicks, AreADoubleClickOnlyWithinTheTimeAndDistance) {
  const PairCase& c = GetParam();
  if (c.desktop && ManagerMissing()) GTEST_SKIP() << "xsettingsd is not installed";
  PaintedSketch sketch(WithDesktop(c.desktop));
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  ASSERT_TRUE(ProgramHasCaughtUp(sketch));

  ClickTwice(sketch.Session(), c.gap, c.apart);
  if (c.steps == 2) {
    EXPECT_TRUE(WaitUntil([&] { return FourthLineShown(sketch); }, kStepTimeout)) << "not two steps";
    return;
  }
  ASSERT_TRUE(WaitUntil([&] { return FirstLineShown(sketch); }, kStepTimeout)) << "no step performed";
  Pause(kSettle);
  EXPECT_FALSE(FourthLineShown(sketch)) << "the second click performed a step of its own";
}

INSTANTIATE_TEST_SUITE_P(
    DoubleClickSettings, TwoClicks,
    testing::Values(
        // Without a manager: half a second, and a box of 4 pixels around the
        // first press, that is 2 pixels either way.
        PairCase{"NoManager_300msApart", std::nullopt, milliseconds(300), 0, 1},
        PairCase{"NoManager_2pxApart", std::nullopt, milliseconds(0), 2, 1},
        PairCase{"NoManager_3pxApart", std::nullopt, milliseconds(0), 3, 2},
        PairCase{"NoManager_12pxApart", std::nullopt, milliseconds(0), 12, 2},
        PairCase{"Time200_300msApart", "Net/DoubleClickTime 200\n", milliseconds(300), 0, 2},
        PairCase{"Time200_50msApart", "Net/DoubleClickTime 200\n", milliseconds(50), 0, 1},
        PairCase{"Time1000_700msApart", "Net/DoubleClickTime 1000\n", milliseconds(700), 0, 1},
        PairCase{"Distance4_12pxApart", "Net/DoubleClickDistance 4\n", milliseconds(0), 12, 2},
        PairCase{"Distance4_4pxApart", "Net/DoubleClickDistance 4\n", milliseconds(0), 4, 1}),
    [](const testing::TestParamInfo<PairCase>& info) { return info.param.name; });

struct ChangeCase {
  const char* name;
  std::optional<std::string> before;  // nothing: no manager at first
  void (*change)(SketchSession& session);
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ShorterTime : public testing::TestWithParam<ChangeCase> {};

// Two clicks 300 ms apart are one step under the first time and two under the
// new one of 200 ms.
TEST_P(ShorterTime, TakesEffectWhileTheProgramRuns) {
  if (ManagerMissing()) GTEST_SKIP() << "xsettingsd is not installed";
  PaintedSketch sketch(WithDesktop(GetParam().before));
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  ASSERT_TRUE(ProgramHasCaughtUp(sketch));
  ClickTwice(sketch.Session(), milliseconds(300), 0);
  ASSERT_TRUE(WaitUntil([&] { return FirstLineShown(sketch); }, kStepTimeout)) << "no step performed";
  Pause(kSettle);
  ASSERT_FALSE(FourthLineShown(sketch)) << "the first time was not in force";

  GetParam().change(sketch.Session());
  ASSERT_TRUE(ProgramHasCaughtUp(sketch));
  EXPECT_TRUE(TwoClicksMakeTwoSteps(sketch, milliseconds(300)));
}

INSTANTIATE_TEST_SUITE_P(
    DoubleClickSettings, ShorterTime,
    testing::Values(ChangeCase{"ManagerPublishesIt", "Net/DoubleClickTime 1000\n",
                               [](SketchSession& s) { s.SettingsManager()->Publish("Net/DoubleClickTime 200\n"); }},
                    ChangeCase{"ManagerStartsWithIt", std::nullopt,
                               [](SketchSession& s) { s.StartSettingsManager("Net/DoubleClickTime 200\n"); }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// The program is stopped while presses come, so that it reads them long after
// the server took them: the server's times count, not when they are read.
// Where the first press is read at once, the test waits to see its step
// before the second press, which a loaded machine has taken more than a
// second to show: the double-click time leaves room for that.
struct LateCase {
  const char* name;
  const char* desktop;
  milliseconds gap;
  bool firstReadAtOnce;  // else both are read together
  int steps;
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class PressesReadLate : public testing::TestWithParam<LateCase> {};

TEST_P(PressesReadLate, CountByWhenTheyCame) {
  const LateCase& c = GetParam();
  if (ManagerMissing()) GTEST_SKIP() << "xsettingsd is not installed";
  PaintedSketch sketch(WithDesktop(c.desktop));
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  ASSERT_TRUE(ProgramHasCaughtUp(sketch));
  ChildProcess& program = sketch.Session().Program();

  auto first = std::chrono::steady_clock::now();
  if (!c.firstReadAtOnce) program.Signal(SIGSTOP);
  ClickStars(sketch.Session());
  if (c.firstReadAtOnce) {
    ASSERT_TRUE(WaitUntil([&] { return FirstLineShown(sketch); }, kStepTimeout)) << "no step performed";
    program.Signal(SIGSTOP);
  }
  std::this_thread::sleep_until(first + c.gap);
  ClickStars(sketch.Session());
  Pause(milliseconds(3500));  // longer than any double-click time here
  program.Signal(SIGCONT);

  if (c.steps == 2) {
    EXPECT_TRUE(WaitUntil([&] { return FourthLineShown(sketch); }, kStepTimeout)) << "not two steps";
    return;
  }
  ASSERT_TRUE(WaitUntil([&] { return FirstLineShown(sketch); }, kStepTimeout)) << "no step performed";
  Pause(kSettle);
  EXPECT_FALSE(FourthLineShown(sketch)) << "the second press performed a step of its own";
}

INSTANTIATE_TEST_SUITE_P(
    DoubleClickSettings, PressesReadLate,
    testing::Values(LateCase{"ReadTogether_300msApart", "Net/DoubleClickTime 200\n", milliseconds(300), false, 2},
                    LateCase{"SecondReadLate_300msApart", "Net/DoubleClickTime 3000\n", milliseconds(300), true, 1}),
    [](const testing::TestParamInfo<LateCase>& info) { return info.param.name; });

// When the manager goes, its 200 ms go with it and the default half second
// holds again.
TEST(DoubleClickSettingsTest, DefaultsReturnWhenTheManagerStops) {
  if (ManagerMissing()) GTEST_SKIP() << "xsettingsd is not installed";
  PaintedSketch sketch(WithDesktop("Net/DoubleClickTime 200\n"));
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  ASSERT_TRUE(ProgramHasCaughtUp(sketch));
  ClickTwice(sketch.Session(), milliseconds(300), 0);
  ASSERT_TRUE(WaitUntil([&] { return FourthLineShown(sketch); }, kStepTimeout)) << "the manager's time was not in force";

  sketch.Session().StopSettingsManager();
  ASSERT_TRUE(ProgramHasCaughtUp(sketch));
  Pause(milliseconds(500));  // past the default time since the last click
  ClickTwice(sketch.Session(), milliseconds(300), 0);
  ASSERT_TRUE(WaitUntil([&] { return ThirdStepShown(sketch); }, kStepTimeout)) << "no step performed";
  Pause(kSettle);
  EXPECT_TRUE(FirstLineShown(sketch)) << "the clicks performed two steps: the manager's time is still in force";
}

}  // namespace
