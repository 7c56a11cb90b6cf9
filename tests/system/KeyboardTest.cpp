// The dialogue from the keyboard: Enter, the keypad's Enter and Space each
// perform the next step as a click on the stars does, every press a step of
// its own however quick; a key held down performs one step however long the
// server repeats it; a key that closes the error box performs none. What the
// keys reach looks exactly as what as many clicks reach.

// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ImageChecks.h"
#include "PaintedSketch.h"
#include "SketchFolder.h"
#include "SketchLayout.h"
#include "SketchSession.h"
#include "Waiting.h"
#include "XClient.h"
#include "XInput.h"
#include "XvfbServer.h"

namespace {

constexpr milliseconds kStepTimeout(5000);
constexpr milliseconds kSettle(300);
constexpr milliseconds kExitTimeout(5000);
// The server repeats a key held down after 200 ms, then every 20 ms: held
// for a second, it sends some forty repeats.
constexpr milliseconds kRepeatDelay(200);
constexpr milliseconds kRepeatInterval(20);
constexpr milliseconds kHold(1000);

RgbImage ShownTalk(SketchSession& session) {
  return session.CaptureClient(kTalkArea.x, kTalkArea.y, kTalkArea.width, kTalkArea.height);
}

// The talk label at the start and after each number of clicks on the stars,
// each click seen handled before the view is taken.
std::map<int, RgbImage> ViewsAfterClicks(const std::vector<int>& counts) {
  std::map<int, RgbImage> taken;
  // Quick clicks are all single clicks.
  PaintedSketch sketch({"SDL_MOUSE_DOUBLE_CLICK_TIME=0"});
  if (!sketch.Ready()) return taken;
  SketchSession& session = sketch.Session();
  taken[0] = ShownTalk(session);
  int clicks = 0;
  for (int count : counts) {
    session.MoveTo(kStarsCentreX, kStarsCentreY);
    if (!WaitUntil([&] { return sketch.StarsAre(IsNavy); }, kStepTimeout)) return taken;
    for (; clicks < count; ++clicks) session.Input().Click(Button1);
    // Input is handled in order: once the stars have seen the pointer leave,
    // every click before has been handled and painted.
    session.MoveTo(kPictureX, kPictureY);
    if (!WaitUntil([&] { return sketch.StarsAre(IsWhite); }, kStepTimeout)) return taken;
    taken[count] = ShownTalk(session);
  }
  return taken;
}

// Waits until the talk label shows the view, then lets the program work a
// while longer: a press that performed more than one step would show.
::testing::AssertionResult ShowsAfterSettling(SketchSession& session, const RgbImage& view) {
  if (!WaitUntil([&] { return ShownTalk(session) == view; }, kStepTimeout)) {
    return ::testing::AssertionFailure() << "the talk label never showed the view";
  }
  Pause(kSettle);
  if (ShownTalk(session) != view) return ::testing::AssertionFailure() << "more steps followed";
  return ::testing::AssertionSuccess();
}

// The piece on the test pattern, painted, held to the views after as many
// clicks as the test asks for.
class KeyboardTest : public testing::Test {
 protected:
  // Takes the views first, in a run of the piece of their own.
  void Start(const std::vector<int>& clickCounts) {
    views_ = ViewsAfterClicks(clickCounts);
    ASSERT_EQ(views_.size(), clickCounts.size() + 1) << "the views after clicks were not all taken";
    sketch_ = std::make_unique<PaintedSketch>();
    ASSERT_TRUE(sketch_->Ready()) << sketch_->Problem();
    std::optional<XClient::WindowInfo> window = Session().MainWindow();
    ASSERT_TRUE(window);
    window_ = window->id;
  }

  SketchSession& Session() { return sketch_->Session(); }
  Window MainWindow() const { return window_; }
  const RgbImage& ViewAfter(int clicks) const { return views_.at(clicks); }

 private:
  std::map<int, RgbImage> views_;
  std::unique_ptr<PaintedSketch> sketch_;
  Window window_ = 0;
};

struct KeyCase {
  std::string name;
  std::vector<KeySym> chord;  // pressed in turn, let go in reverse
  int steps;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

const KeyCase kKeys[] = {
    {"Enter", {XK_Return}, 1},
    {"KeypadEnter", {XK_KP_Enter}, 1},
    {"Space", {XK_space}, 1},
    {"ShiftSpace", {XK_Shift_L, XK_space}, 1},
    // Shortcuts of the desktop's, and keys with no meaning here.
    {"CtrlEnter", {XK_Control_L, XK_Return}, 0},
    {"AltEnter", {XK_Alt_L, XK_Return}, 0},
    {"LetterA", {XK_a}, 0},
    {"Escape", {XK_Escape}, 0},
};

class KeyStepTest : public KeyboardTest, public testing::WithParamInterface<KeyCase> {};

// Each key performs what a click performs, or nothing; a plain Enter then
// performs the next step, so the key surely arrived before it.
TEST_P(KeyStepTest, PerformsTheStepOfAClickOrNone) {
  ASSERT_NO_FATAL_FAILURE(Start({1, 2}));
  Session().Input().TypeChord(MainWindow(), GetParam().chord);
  EXPECT_TRUE(ShowsAfterSettling(Session(), ViewAfter(GetParam().steps)));
  Session().Input().TypeKey(MainWindow(), XK_Return);
  EXPECT_TRUE(ShowsAfterSettling(Session(), ViewAfter(GetParam().steps + 1)));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyStepTest, testing::ValuesIn(kKeys),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// Two presses as quick as a double-click are two steps; the 115th press ends
// the piece as the 115th click does.
TEST_F(KeyboardTest, EveryPressIsAStepToTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Start({1, 2, 50, 114}));
  int pressed = 0;
  for (int step : {1, 2, 50, 114}) {
    SCOPED_TRACE("step " + std::to_string(step));
    for (; pressed < step; ++pressed) Session().Input().TypeKey(MainWindow(), XK_Return);
    ASSERT_TRUE(ShowsAfterSettling(Session(), ViewAfter(step)));
  }
  ASSERT_TRUE(Session().Program().Running()) << "the piece ended before the 115th press";
  Session().Input().TypeKey(MainWindow(), XK_Return);
  std::optional<int> code = Session().Program().WaitForExit(kExitTimeout);
  ASSERT_TRUE(code) << "the 115th press did not end the piece";
  EXPECT_EQ(*code, 0) << "standard error: " << Session().ErrorOutput();
}

// How many presses an X server of the same kind, repeating as the test's
// does, sends while a key is held down on a window: the proof that a hold is
// repeated at all. A server of its own, without the piece or a window
// manager, whose focus could take the key or its repeats.
int PressesOfAHeldKey(KeySym key) {
  XvfbServer server(96);
  XClient client(server.DisplayName());
  Display* display = client.Connection();
  XInput input(display);
  input.SetAutoRepeat(kRepeatDelay, kRepeatInterval);
  Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 20, 20, 0, 0, 0);
  XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
  XMapWindow(display, window);
  XEvent event;
  do {
    XWindowEvent(display, window, StructureNotifyMask, &event);
  } while (event.type != MapNotify);
  input.HoldKey(window, key);
  Pause(kHold);
  input.ReleaseKey(key);
  XSync(display, False);
  int presses = 0;
  while (XCheckTypedWindowEvent(display, window, KeyPress, &event)) ++presses;
  return presses;
}

TEST_F(KeyboardTest, AKeyHeldDownPerformsOneStep) {
  ASSERT_GT(PressesOfAHeldKey(XK_Return), 10) << "the server does not repeat a key held down";
  ASSERT_NO_FATAL_FAILURE(Start({1, 2}));
  Session().Input().SetAutoRepeat(kRepeatDelay, kRepeatInterval);

  Session().Input().HoldKey(MainWindow(), XK_Return);
  Pause(kHold);
  Session().Input().ReleaseKey(XK_Return);
  EXPECT_TRUE(ShowsAfterSettling(Session(), ViewAfter(1)));
  // Let go, the key presses again.
  Session().Input().TypeKey(MainWindow(), XK_Return);
  EXPECT_TRUE(ShowsAfterSettling(Session(), ViewAfter(2)));
}

enum class Press { Quick, Held };

struct BoxKeyCase {
  std::string name;
  Press press;
};

void PrintTo(const BoxKeyCase& c, std::ostream* out) { *out << c.name; }

const BoxKeyCase kBoxKeys[] = {{"Quick", Press::Quick}, {"Held", Press::Held}};

class BoxKeyTest : public testing::TestWithParam<BoxKeyCase> {};

bool TalkShowsInk(SketchSession& session, Area area) {
  return !Differences(session.CaptureClient(), ClientWithPicture(RgbImage()), area, {}, 60).empty();
}

// The box closes as Enter goes down. Held on, the key goes on repeating into
// the window once the focus is back there, as a window manager gives it back
// to the window a box belonged to; none of it is a press.
TEST_P(BoxKeyTest, TheKeyThatClosesTheBoxPerformsNoStep) {
  SketchFolder folder;
  folder.WritePictureBytes("");  // decoding fails in the first paint, over the window
  SketchSession session(folder);
  std::optional<XClient::WindowInfo> box = session.WaitForMessageBox();
  ASSERT_TRUE(box) << "no message box";
  std::optional<XClient::WindowInfo> window = session.MainWindow();
  ASSERT_TRUE(window) << "the box came without the window";
  session.Input().SetAutoRepeat(kRepeatDelay, kRepeatInterval);

  if (GetParam().press == Press::Quick) {
    session.Input().TypeKey(box->id, XK_Return);
  } else {
    session.Input().HoldKey(box->id, XK_Return);
  }
  ASSERT_TRUE(WaitUntil([&] { return !session.MessageBox(); }, kStepTimeout)) << "Enter did not close the box";
  if (GetParam().press == Press::Held) {
    session.Input().Focus(window->id);
    Pause(kHold);
    session.Input().ReleaseKey(XK_Return);
  }
  Pause(kSettle);
  EXPECT_FALSE(TalkShowsInk(session, kTalkArea)) << "the key that closed the box performed a step";

  session.Input().TypeKey(window->id, XK_Return);
  EXPECT_TRUE(WaitUntil([&] { return TalkShowsInk(session, kTalkFirstLine); }, kStepTimeout))
      << "the next press performed no step";
  Pause(kSettle);
  EXPECT_FALSE(TalkShowsInk(session, kTalkFourthLine)) << "the next press performed more than the first step";
}

INSTANTIATE_TEST_SUITE_P(Presses, BoxKeyTest, testing::ValuesIn(kBoxKeys),
                         [](const testing::TestParamInfo<BoxKeyCase>& info) { return info.param.name; });

}  // namespace
