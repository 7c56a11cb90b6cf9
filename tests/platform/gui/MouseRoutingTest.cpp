/*
 * Checks that mouse and touch events pushed into the SDL window of a headless form reach the right
 * control. Clicks go to the topmost visible, enabled control under both the press and the release.
 * A held left button captures the pointer, moves arrive relative to the control, and leaves are
 * reported only from the idle work. Each fixture adds coloured blocks or a label and watches each
 * one with a MouseLog. It then queues events, runs ProcessMessages or RunIdleWork, and compares
 * the logged Clicks, Moves and Leaves with the expected ones.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/graphics/TCanvas.h"
#include "platform/gui/TLabel.h"
#include "platform/text/TextPainter.h"
#include "tests/platform/gui/HeadlessGui.h"

namespace {

using headless::MouseLog;
using headless::PushButton;
using headless::PushClick;
using headless::PushFinger;
using headless::PushMotion;
using headless::PushWindowEvent;

constexpr TColor kRed{255, 0, 0};
constexpr TColor kGreen{0, 255, 0};
constexpr TColor kGrey{128, 128, 128};

// Lower (10,10)-(70,70) lies below Upper (50,50)-(110,110); Aside
// (130,10)-(190,60) stands alone; the rest of the client area is the form's.
constexpr TPoint kLowerOnly{20, 20};
// Lies inside both Lower (10..70) and Upper (50..110); the click cases expect it to reach Upper,
// the block added later.
constexpr TPoint kOverlap{60, 60};
constexpr TPoint kUpperOnly{100, 100};
constexpr TPoint kAside{150, 30};
// Its x falls within Aside's 130..190, but its y of 100 is below Aside's bottom of 60 and outside
// both other blocks, so it is the form's.
constexpr TPoint kEmpty{150, 100};

class MouseRouting : public headless::ApplicationTest {
 protected:
  // The blocks are added in this order, and the tests expect the later one to lie on top where two
  // overlap. Each Watch takes a block that AddBlock has already returned.
  void SetUp() override {
    ApplicationTest::SetUp();
    headless::TTestForm& form = ShowTestForm();
    lowerBlock_ = &form.AddBlock("Lower", {10, 10, 70, 70}, kRed);
    upperBlock_ = &form.AddBlock("Upper", {50, 50, 110, 110}, kGreen);
    asideBlock_ = &form.AddBlock("Aside", {130, 10, 190, 60}, kGrey);
    lower_.Watch(*lowerBlock_);
    upper_.Watch(*upperBlock_);
    aside_.Watch(*asideBlock_);
  }

  // These point at the blocks AddBlock returned, so tests can hide or disable a block after SetUp.
  TControl* lowerBlock_ = nullptr;
  TControl* upperBlock_ = nullptr;
  TControl* asideBlock_ = nullptr;
  MouseLog lower_;
  MouseLog upper_;
  MouseLog aside_;
};

// One press or release. The clicks field is the SDL click count, 2 for the second press of a
// double click.
struct ButtonEvent {
  bool down;
  TPoint at;
  Uint8 button = SDL_BUTTON_LEFT;
  Uint8 clicks = 1;
};

// The Clicks each of the three logs should hold once every event has been processed.
struct ClickCase {
  const char* name;
  std::vector<ButtonEvent> events;
  int lowerClicks, upperClicks, asideClicks;
};

// Lets gtest print a case by its name.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class Clicks : public MouseRouting, public testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, ReachOnlyTheControlThatWasPressedAndReleasedUpon) {
  // Every event is queued before a single ProcessMessages, so routing follows the queued order
  // alone.
  for (const ButtonEvent& e : GetParam().events) PushButton(Window(), e.down, e.at, e.button, e.clicks);
  Application->ProcessMessages();
  EXPECT_EQ(lower_.Clicks, GetParam().lowerClicks);
  EXPECT_EQ(upper_.Clicks, GetParam().upperClicks);
  EXPECT_EQ(aside_.Clicks, GetParam().asideClicks);
}

// A single left-button press and release with click count 1.
ClickCase Press(const char* name, TPoint down, TPoint up, int lower, int upper, int aside) {
  return {name, {{true, down}, {false, up}}, lower, upper, aside};
}

// Bounds are exclusive on the right: a release at x 110 misses Upper, whose Right is 110, so no
// click is made. A press and release at (51,51) and (109,109) both lie inside 50..110 and do
// click. As the expected counts show, a press with an even click count adds no click: counts 1 and
// 2 give one click, and 1 to 4 give two. A right pair nested inside a left click leaves that click
// intact.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clicks,
    testing::Values(
        Press("InsideOneControl", kUpperOnly, kUpperOnly, 0, 1, 0),
        Press("WhereTwoOverlapTheUpperOne", kOverlap, kOverlap, 0, 1, 0),
        Press("WhereOnlyTheLowerOneIs", kLowerOnly, kLowerOnly, 1, 0, 0),
        Press("MovedWithinTheControl", {51, 51}, {109, 109}, 0, 1, 0),
        Press("ReleasedOverTheForm", kUpperOnly, kEmpty, 0, 0, 0),
        Press("ReleasedOnAnotherControl", kUpperOnly, kAside, 0, 0, 0),
        Press("ReleasedOnTheControlBelow", kOverlap, kLowerOnly, 0, 0, 0),
        Press("ReleasedOnTheExclusiveRightEdge", kUpperOnly, {110, 100}, 0, 0, 0),
        Press("ReleasedOutsideTheWindow", kUpperOnly, {400, -20}, 0, 0, 0),
        Press("PressedOverTheForm", kEmpty, kUpperOnly, 0, 0, 0),
        Press("PressedOnAnotherControl", kAside, kUpperOnly, 0, 0, 0),
        ClickCase{"RightButton", {{true, kUpperOnly, SDL_BUTTON_RIGHT}, {false, kUpperOnly, SDL_BUTTON_RIGHT}}, 0, 0, 0},
        ClickCase{"MiddleButton", {{true, kUpperOnly, SDL_BUTTON_MIDDLE}, {false, kUpperOnly, SDL_BUTTON_MIDDLE}}, 0, 0, 0},
        ClickCase{"DoubleClick",
                  {{true, kUpperOnly, SDL_BUTTON_LEFT, 1}, {false, kUpperOnly, SDL_BUTTON_LEFT, 1},
                   {true, kUpperOnly, SDL_BUTTON_LEFT, 2}, {false, kUpperOnly, SDL_BUTTON_LEFT, 2}},
                  0, 1, 0},
        ClickCase{"FourQuickPresses",
                  {{true, kUpperOnly, SDL_BUTTON_LEFT, 1}, {false, kUpperOnly, SDL_BUTTON_LEFT, 1},
                   {true, kUpperOnly, SDL_BUTTON_LEFT, 2}, {false, kUpperOnly, SDL_BUTTON_LEFT, 2},
                   {true, kUpperOnly, SDL_BUTTON_LEFT, 3}, {false, kUpperOnly, SDL_BUTTON_LEFT, 3},
                   {true, kUpperOnly, SDL_BUTTON_LEFT, 4}, {false, kUpperOnly, SDL_BUTTON_LEFT, 4}},
                  0, 2, 0},
        ClickCase{"RightPressDuringALeftClick",
                  {{true, kUpperOnly}, {true, kUpperOnly, SDL_BUTTON_RIGHT}, {false, kUpperOnly, SDL_BUTTON_RIGHT},
                   {false, kUpperOnly}},
                  0, 1, 0}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// Hidden, then shown but disabled, Upper lets both overlap clicks through to Lower, which ends
// with 2.
TEST_F(MouseRouting, HiddenAndDisabledControlsLetTheMouseThrough) {
  upperBlock_->SetVisible(false);
  PushClick(Window(), kOverlap);
  Application->ProcessMessages();
  upperBlock_->SetVisible(true);
  upperBlock_->SetEnabled(false);
  PushClick(Window(), kOverlap);
  Application->ProcessMessages();
  EXPECT_EQ(lower_.Clicks, 2);
  EXPECT_EQ(upper_.Clicks, 0);
}

// A move at (60,60) reaches only Upper, as Upper (50,50) minus its origin gives (10,10). A move at
// (20,20) reaches Lower, whose origin (10,10) also gives (10,10). A move at kEmpty reaches no
// block.
TEST_F(MouseRouting, MovesArriveRelativeToTheControlUnderThePointer) {
  PushMotion(Window(), kOverlap);
  PushMotion(Window(), kLowerOnly);
  PushMotion(Window(), kEmpty);
  Application->ProcessMessages();
  EXPECT_EQ(upper_.Moves, (std::vector<TPoint>{{10, 10}}));
  EXPECT_EQ(lower_.Moves, (std::vector<TPoint>{{10, 10}}));
  EXPECT_TRUE(aside_.Moves.empty());
}

// A left press on Lower captures the pointer. Each move is then given relative to Lower's origin
// (10,10), even outside the window: (150,30) becomes (140,20), (-5,-5) becomes (-15,-15) and
// (400,300) becomes (390,290). A release over Aside clicks neither block, since only one of them
// saw the press. The move after the release reaches Aside as (150,30) minus (130,10), which is
// (20,20).
TEST_F(MouseRouting, WhileTheLeftButtonIsHeldThePressedControlHasTheMouse) {
  PushButton(Window(), true, kLowerOnly);
  PushMotion(Window(), kAside);
  PushMotion(Window(), {-5, -5});
  PushMotion(Window(), {400, 300});
  PushButton(Window(), false, kAside);
  PushMotion(Window(), kAside);
  Application->ProcessMessages();
  EXPECT_EQ(lower_.Moves, (std::vector<TPoint>{{140, 20}, {-15, -15}, {390, 290}}));
  EXPECT_EQ(lower_.Clicks, 0);
  // Released, the pointer belongs to whatever lies under it again.
  EXPECT_EQ(aside_.Moves, (std::vector<TPoint>{{20, 20}}));
  EXPECT_EQ(aside_.Clicks, 0);
}

// A right press captures nothing, so the later move goes to Aside, under the pointer, and not to
// Lower.
TEST_F(MouseRouting, OnlyTheLeftButtonCapturesTheMouse) {
  PushButton(Window(), true, kLowerOnly, SDL_BUTTON_RIGHT);
  PushMotion(Window(), kAside);
  Application->ProcessMessages();
  EXPECT_TRUE(lower_.Moves.empty());
  EXPECT_EQ(aside_.Moves.size(), 1u);
}

// The start label of the piece: six asterisks over a picture. Its whole
// fitted rectangle takes the mouse, the gaps between the glyphs included.
class StarsLabel : public headless::ApplicationTest {
 protected:
  // The picture's colour; GapColumn treats a column as clear only when every pixel in it matches
  // this colour.
  static constexpr TColor kPicture{30, 90, 60};

  // The label is added after the picture and overlaps it, so clicks inside the label are expected
  // to reach the label.
  void SetUp() override {
    ApplicationTest::SetUp();
    headless::TTestForm& form = ShowTestForm();
    picture_.Watch(form.AddBlock("Picture", {0, 0, 200, 120}, kPicture));
    label_ = &form.AddLabel("LabelFirst", {40, 60}, "* * * * * *", 12, clWhite);
    label_->Font().SetStyle(TFontStyle::Bold);
    stars_.Watch(*label_);
  }

  // A column inside the label, between the first two asterisks, where the
  // picture shows from the label's top to its bottom.
  std::optional<int> GapColumn() {
    SDL_Surface* surface = SDL_GetWindowSurface(form_->Window());
    // Pending messages run before the label's pixels are read.
    Application->ProcessMessages();
    TRect r = label_->BoundsRect();
    bool afterGlyph = false;
    // Clear columns before the first glyph are skipped. afterGlyph becomes true at the first
    // column holding any other colour, and the first fully clear column after that is the gap.
    // With no such column the result is nullopt.
    for (int x = r.Left; x < r.Right; ++x) {
      bool clear = headless::AllPixels(surface, {x, r.Top, x + 1, r.Bottom}, kPicture);
      if (!clear) afterGlyph = true;
      if (clear && afterGlyph) return x;
    }
    return std::nullopt;
  }

  TLabel* label_ = nullptr;
  MouseLog picture_;
  MouseLog stars_;
};

TEST_F(StarsLabel, AClickBetweenTwoAsterisksReachesTheLabel) {
  std::optional<int> gap = GapColumn();
  ASSERT_TRUE(gap.has_value());
  // Clicks at the gap's column, halfway down the label.
  PushClick(form_->WindowId(), {*gap, label_->Top() + label_->Height() / 2});
  Application->ProcessMessages();
  EXPECT_EQ(stars_.Clicks, 1);
  EXPECT_EQ(picture_.Clicks, 0);
}

TEST_F(StarsLabel, AClickOnePixelOutsideItsFittedRectangleDoesNot) {
  // Left-1 and Top-1 lie just outside the label. Right and Bottom are outside too, since the
  // rectangle excludes them. Each of these four clicks should reach the picture, while (Right-1,
  // Bottom-1), the last pixel inside, reaches the label.
  TRect r = label_->BoundsRect();
  int middleY = r.Top + r.Height() / 2;
  int middleX = r.Left + r.Width() / 2;
  for (TPoint p : {TPoint{r.Left - 1, middleY}, TPoint{r.Right, middleY}, TPoint{middleX, r.Top - 1},
                   TPoint{middleX, r.Bottom}}) {
    PushClick(form_->WindowId(), p);
  }
  PushClick(form_->WindowId(), {r.Right - 1, r.Bottom - 1});
  Application->ProcessMessages();
  EXPECT_EQ(picture_.Clicks, 4);
  EXPECT_EQ(stars_.Clicks, 1);
}

// The platform notices the pointer leaving a control when the loop has
// nothing else to do.
class MouseLeave : public MouseRouting {};

// ProcessMessages alone reports no leave. The first RunIdleWork after the move reports Lower's
// leave, and a further one does not report it again. Aside, now under the pointer, is not left.
TEST_F(MouseLeave, IsReportedOnceFromTheIdleWorkWhenThePointerMovesToAnotherControl) {
  PushMotion(Window(), kLowerOnly);
  headless::RunIdleWork();
  PushMotion(Window(), kAside);
  Application->ProcessMessages();
  EXPECT_EQ(lower_.Leaves, 0) << "not before the loop falls idle";

  headless::RunIdleWork();
  EXPECT_EQ(lower_.Leaves, 1);
  headless::RunIdleWork();
  EXPECT_EQ(lower_.Leaves, 1);
  EXPECT_EQ(aside_.Leaves, 0);
}

// Moving onto the form counts as leaving Lower. A window LEAVE event counts as leaving Aside.
TEST_F(MouseLeave, IsReportedWhenThePointerMovesOverTheFormOrLeavesTheWindow) {
  PushMotion(Window(), kLowerOnly);
  headless::RunIdleWork();
  PushMotion(Window(), kEmpty);
  headless::RunIdleWork();
  EXPECT_EQ(lower_.Leaves, 1);

  PushMotion(Window(), kAside);
  headless::RunIdleWork();
  PushWindowEvent(Window(), SDL_WINDOWEVENT_LEAVE);
  headless::RunIdleWork();
  EXPECT_EQ(aside_.Leaves, 1);
}

// A quick flick: onto a control and off it again before the loop falls idle.
TEST_F(MouseLeave, IsReportedForAControlThePointerCrossedBetweenTwoIdleTurns) {
  // Lower is crossed between two idle turns: its one move is logged, and the next idle turn
  // reports leaves for both Lower and Aside.
  PushMotion(Window(), kAside);
  headless::RunIdleWork();
  PushMotion(Window(), kLowerOnly);
  PushMotion(Window(), kEmpty);
  headless::RunIdleWork();
  EXPECT_EQ(lower_.Moves.size(), 1u);
  EXPECT_EQ(lower_.Leaves, 1);
  EXPECT_EQ(aside_.Leaves, 1);
  headless::RunIdleWork();
  EXPECT_EQ(lower_.Leaves, 1) << "a leave is reported once";
}

TEST_F(MouseLeave, MovesWithinOneControlReportNoLeave) {
  // All three points are inside Lower, and (45,45) is still short of Upper's 50, so no leave is
  // reported. The move to (60,60) then lands on Upper, lying above Lower, which counts as leaving
  // Lower.
  for (TPoint p : {TPoint{12, 12}, TPoint{30, 40}, TPoint{45, 45}}) {
    PushMotion(Window(), p);
    headless::RunIdleWork();
  }
  // From the lower control straight onto the upper one lying over it.
  PushMotion(Window(), kOverlap);
  headless::RunIdleWork();
  EXPECT_EQ(lower_.Leaves, 1);
  EXPECT_EQ(upper_.Leaves, 0);
}

// A mouse stays where it is released; a finger is over the window only while
// it touches, and its press, not a move, brings it there.
struct Pointer {
  const char* name;
  bool finger;
  // 0 for the mouse, which stays over the control once released; 1 for a finger, which leaves when
  // it lifts.
  int leavesOnceReleased;
};

void PrintTo(const Pointer& p, std::ostream* os) { *os << p.name; }

class Pointers : public MouseRouting, public testing::WithParamInterface<Pointer> {
 protected:
  // For the mouse, a motion comes first so the control learns of the pointer from a move, as it
  // does from a finger's press. A release pushes no motion.
  void Press(bool down, TPoint at) {
    if (GetParam().finger) {
      PushFinger(Window(), down, at);
    } else {
      if (down) PushMotion(Window(), at);
      PushButton(Window(), down, at);
    }
  }
};

// Either device brings Lower a single move, at (20,20) minus its origin (10,10), and one click.
TEST_P(Pointers, AClickOnAControlLeavesItOnlyWhenAFingerLifts) {
  Press(true, kLowerOnly);
  Press(false, kLowerOnly);
  headless::RunIdleWork();
  EXPECT_EQ(lower_.Clicks, 1);
  EXPECT_EQ(lower_.Moves, (std::vector<TPoint>{{10, 10}})) << "the pointer came over the control once";
  EXPECT_EQ(lower_.Leaves, GetParam().leavesOnceReleased);
}

// Dragged off, the pressed control is left and then still hears every move.
TEST_P(Pointers, APressDraggedOffItsControlLeavesItAgainOnlyWhenAFingerLifts) {
  // Lower is reported left when the drag reaches the form, even though it still holds the press.
  // Releasing over Aside clicks nothing; a finger's lift then adds one more leave to Lower and one
  // to Aside.
  Press(true, kLowerOnly);
  PushMotion(Window(), kEmpty);
  headless::RunIdleWork();
  ASSERT_EQ(lower_.Leaves, 1);
  PushMotion(Window(), kAside);
  Press(false, kAside);
  headless::RunIdleWork();
  EXPECT_EQ(lower_.Clicks, 0);
  EXPECT_EQ(lower_.Leaves, 1 + GetParam().leavesOnceReleased);
  EXPECT_EQ(aside_.Leaves, GetParam().leavesOnceReleased);
}

INSTANTIATE_TEST_SUITE_P(Devices, Pointers, testing::Values(Pointer{"Mouse", false, 0}, Pointer{"Finger", true, 1}),
                         [](const testing::TestParamInfo<Pointer>& info) { return std::string(info.param.name); });

}  // namespace
