/*
 * Exercises the message loop on a shown form holding one grey block. The tests cover when timers
 * tick relative to input and repaints, what ends the loop, how a modal message box runs a loop of
 * its own and shuts off the other windows, and how an error escaping a click, a tick or a paint is
 * reported in a box while the loop goes on. Input is queued as SDL events and drained with
 * ProcessMessages, HandleMessage or Run. ModalBoxDriver, ticking on its own timer, reads and
 * closes each box from inside the loop of MessageBox.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics/TCanvas.h"
#include "platform/gui/TButton.h"
#include "platform/gui/TLabel.h"
#include "platform/gui/TMessageForm.h"
#include "platform/gui/TTimer.h"
#include "platform/system/Cp932.h"
#include "platform/system/Errors.h"
#include "tests/platform/gui/HeadlessGui.h"

namespace {

using headless::Centre;
using headless::ModalBoxDriver;
using headless::MouseLog;
using headless::PushButton;
using headless::PushClick;
using headless::PushKey;
using headless::PushMotion;
using headless::PushWindowEvent;

constexpr TColor kGrey{128, 128, 128};
constexpr TRect kBlockRect{20, 20, 80, 80};
// The block's centre: (20 + 80) / 2 = 50 on each axis, so input sent here lands on the block.
constexpr TPoint kOnBlock{50, 50};

class MessageLoop : public headless::ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    // ShowTestForm has already drained the form's first paint, so the block is added to a form
    // that is already on screen.
    block_ = &ShowTestForm().AddBlock("Block", kBlockRect, kGrey);
    mouse_.Watch(*block_);
  }

  TControl* block_ = nullptr;
  MouseLog mouse_;
};

// ---- Timers ----

TEST_F(MessageLoop, ATimerTicksOnlyFromTheLoopAndMissedTicksAreNotMadeUp) {
  int ticks = 0;
  TTimer timer("Timer");
  timer.SetInterval(50);
  timer.SetOnTimer([&](TObject*) { ++ticks; });

  SDL_Delay(250);  // five intervals in which nobody takes messages
  EXPECT_EQ(ticks, 0);
  // One drain delivers a single tick for all five missed intervals. The second drain follows at
  // once, before another 50 ms has passed, so it adds none.
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);
}

TEST_F(MessageLoop, AnIdleLoopSleepsUntilTheNextTickIsDue) {
  int ticks = 0;
  TTimer timer("Timer");
  timer.SetInterval(30);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  Uint64 start = SDL_GetTicks64();
  while (ticks == 0) Application->HandleMessage();
  Uint64 elapsed = SDL_GetTicks64() - start;
  // A bound of 29 rather than 30 allows for one millisecond of rounding in the tick count.
  EXPECT_GE(elapsed, 29u);
  EXPECT_LT(elapsed, 1000u);
}

TEST_F(MessageLoop, ATickWaitsUntilTheQueuedMessagesAndRepaintsAreDone) {
  // Each move changes this caption, so each move leaves a repaint pending.
  TLabel& label = form_->AddLabel("Label", {100, 20}, "0", 12, clWhite);
  std::vector<std::string> log;
  block_->OnMouseMove = [&](TObject*, TShiftState, int x, int) {
    log.push_back("move");
    label.SetCaption(std::to_string(x));
  };
  // Starts as true, so a tick that never ran fails the check below.
  bool paintPendingAtTick = true;
  TTimer timer("Timer");
  timer.SetInterval(10);
  timer.SetOnTimer([&](TObject*) {
    log.push_back("tick");
    paintPendingAtTick = form_->NeedsPaint();
  });
  // Lets the 10 ms tick fall due before the moves are queued; only the loop's ordering can then
  // put the tick after them.
  SDL_Delay(30);
  for (int x : {30, 40, 50}) PushMotion(Window(), {x, 50});

  Application->ProcessMessages();

  EXPECT_EQ(log, (std::vector<std::string>{"move", "move", "move", "tick"}));
  // The repaints caused by the moves were done before the tick ran.
  EXPECT_FALSE(paintPendingAtTick);
}

// A handler's own message lands behind the marker with which SDL ends a poll
// cycle; it still waits, so the tick still comes after it.
TEST_F(MessageLoop, ATickWaitsForAMessageThatAHandlerPosted) {
  std::vector<std::string> log;
  block_->OnClick = [&](TObject*) {
    log.push_back("click");
    // This motion is queued while the click is being handled, after the queue was first polled.
    PushMotion(Window(), kOnBlock);
  };
  block_->OnMouseMove = [&](TObject*, TShiftState, int, int) { log.push_back("move"); };
  TTimer timer("Timer");
  timer.SetInterval(10);
  timer.SetOnTimer([&](TObject*) { log.push_back("tick"); });
  Application->ProcessMessages();  // nothing left to paint
  SDL_Delay(30);
  PushClick(Window(), kOnBlock);

  Application->ProcessMessages();

  // The motion posted from the click handler is dispatched before the tick, even though it joined
  // the queue last.
  EXPECT_EQ(log, (std::vector<std::string>{"click", "move", "tick"}));
}

// Notes whether the audio system was up whenever it painted.
class TAudioWatchingBlock : public headless::TBlock {
 public:
  TAudioWatchingBlock(TCustomForm& parent, std::string name) : TBlock(parent, std::move(name), kGrey) {}

  void Paint(TCanvas& canvas) override {
    // Records, for each paint, whether the audio subsystem had been initialised.
    AudioUpAtPaint.push_back(SDL_WasInit(SDL_INIT_AUDIO) != 0);
    TBlock::Paint(canvas);
  }

  std::vector<bool> AudioUpAtPaint;
};

TEST_F(MessageLoop, TheAudioSystemStartsOnlyAfterTheFirstFrame) {
  auto& watcher = form_->AddControl<TAudioWatchingBlock>("Watcher");
  watcher.SetBounds(100, 20, 40, 40);
  std::optional<bool> audioUpAtTick;
  TTimer timer("Timer");
  timer.SetInterval(30);
  timer.SetOnTimer([&](TObject*) {
    audioUpAtTick = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    // Ends Run after the first tick, so the test stops by itself.
    Application->Terminate();
  });

  Application->Run();

  ASSERT_FALSE(watcher.AudioUpAtPaint.empty()) << "the new control was never painted";
  // The first paint, which puts out the first frame, must come before the audio subsystem starts.
  EXPECT_FALSE(watcher.AudioUpAtPaint.front()) << "the audio system started before the frame was out";
  EXPECT_EQ(audioUpAtTick, true) << "the audio system was not up by the first tick";
}

// ---- Ending the loop ----

TEST_F(MessageLoop, TerminatePostsTheQuitMessageAndReturnsAtOnce) {
  bool handlerFinished = false;
  block_->OnClick = [&](TObject*) {
    Application->Terminate();
    // Terminate only posts the quit message, so the flag stays false until the loop reaches that
    // message.
    EXPECT_FALSE(Application->Terminated());
    handlerFinished = true;
  };
  PushClick(Window(), kOnBlock);
  PushMotion(Window(), kOnBlock);  // queued before the quit message

  Application->Run();

  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(handlerFinished);
  // The move queued ahead of the quit message is still dispatched.
  EXPECT_EQ(mouse_.Moves.size(), 1u);
}

TEST_F(MessageLoop, NothingBehindTheQuitMessageIsDispatched) {
  PushMotion(Window(), kOnBlock);
  // Posts the quit message between the two moves.
  Application->Terminate();
  PushMotion(Window(), kOnBlock);
  PushClick(Window(), kOnBlock);

  Application->Run();

  // Only the move ahead of the quit message arrives; the move and click behind it are dropped.
  EXPECT_EQ(mouse_.Moves.size(), 1u);
  EXPECT_EQ(mouse_.Clicks, 0);
}

TEST_F(MessageLoop, ClosingTheMainWindowTerminates) {
  PushWindowEvent(Window(), SDL_WINDOWEVENT_CLOSE);
  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(MessageLoop, TheEndOfTheSessionTerminates) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  headless::Push(quit);
  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(MessageLoop, ClosingAnotherWindowDoesNotTerminate) {
  headless::TTestForm* second = nullptr;
  // This second form is not the main form, so closing it must leave the loop running.
  Application->CreateForm(second);
  second->Show();
  PushWindowEvent(second->WindowId(), SDL_WINDOWEVENT_CLOSE);
  Application->ProcessMessages();
  EXPECT_FALSE(Application->Terminated());
}

// ---- The message box ----

class ModalBox : public MessageLoop {};

TEST_F(ModalBox, ShowsItsTextUnderTheCaptionGiven) {
  // With no steps, the driver closes the box with Escape and its close box at the first tick,
  // after recording the text and title.
  ModalBoxDriver driver({});
  Application->MessageBox("一行目\n二行目", "見出し");
  ASSERT_EQ(driver.Texts().size(), 1u);
  // The line break in the text is shown as \r\n.
  EXPECT_EQ(driver.Texts()[0], "一行目\r\n二行目");
  // SDL keeps window titles in UTF-8, so the expected title is the caption converted from CP932.
  EXPECT_EQ(driver.Titles()[0], Cp932ToUtf8("見出し"));
  // Once MessageBox has returned, no box is open.
  EXPECT_EQ(Application->ModalBox(), nullptr);
}

TEST_F(ModalBox, KeepsTimersTickingAndWindowsRepainting) {
  TLabel& label = form_->AddLabel("Label", {100, 20}, "before", 12, clWhite);
  Application->ProcessMessages();
  int ticks = 0;
  TTimer timer("Timer");
  timer.SetInterval(5);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  int ticksWhenOpened = -1;
  bool paintPending = true;
  std::vector<ModalBoxDriver::Step> steps{
      [&](TMessageForm&) {
        ticksWhenOpened = ticks;
        label.SetCaption("during");
      },
      [&](TMessageForm&) { paintPending = form_->NeedsPaint(); }};
  // Pads the steps to 40 no-ops. The box stays open for 40 ticks, and the driver closes it at a
  // 41st.
  steps.resize(40, [](TMessageForm&) {});
  ModalBoxDriver driver(steps);

  Application->MessageBox("text", "caption");

  EXPECT_EQ(driver.TicksInBox(), 41);
  // The test timer kept ticking while the box's own loop ran.
  EXPECT_GT(ticks, ticksWhenOpened);
  // The caption changed in the first step had been repainted by the second tick.
  EXPECT_FALSE(paintPending);
}

TEST_F(ModalBox, TheOtherWindowsTakeNoInputWhileItIsOpen) {
  ModalBoxDriver driver({[&](TMessageForm&) {
                           PushMotion(Window(), kOnBlock);
                           PushClick(Window(), kOnBlock);
                           // Closing the main window while the box is open must not end the
                           // program.
                           PushWindowEvent(Window(), SDL_WINDOWEVENT_CLOSE);
                         },
                         [](TMessageForm&) {}});
  Application->MessageBox("text", "caption");
  // Drains whatever is left once the box has gone; the checks below show that input sent during
  // the box was dropped, not delivered late.
  Application->ProcessMessages();
  EXPECT_EQ(mouse_.Clicks, 0);
  EXPECT_TRUE(mouse_.Moves.empty());
  EXPECT_FALSE(Application->Terminated());

  PushClick(Window(), kOnBlock);
  Application->ProcessMessages();
  EXPECT_EQ(mouse_.Clicks, 1) << "input comes back when the box is gone";
}

TEST_F(ModalBox, APressMadeBeforeItOpenedClicksNothing) {
  PushButton(Window(), true, kOnBlock);
  Application->ProcessMessages();
  ModalBoxDriver driver({[&](TMessageForm&) { PushButton(Window(), false, kOnBlock); }});
  Application->MessageBox("text", "caption");
  // Neither release, inside the box or after it, completes the press made before the box opened.
  PushButton(Window(), false, kOnBlock);
  Application->ProcessMessages();
  EXPECT_EQ(mouse_.Clicks, 0);
}

// give runs at the box's first tick; dismisses says whether that input alone must close the box.
struct BoxInput {
  const char* name;
  std::function<void(TMessageForm&)> give;
  bool dismisses;
};

void PrintTo(const BoxInput& input, std::ostream* os) { *os << input.name; }

void PushKeyTo(TMessageForm& box, SDL_Keycode key) { PushKey(box.WindowId(), key); }

// The centre of the OK button, in the box window's coordinates.
TPoint OkCentre(TMessageForm& box) { return Centre(box.OkButton().BoundsRect()); }

class BoxInputs : public ModalBox, public testing::WithParamInterface<BoxInput> {};

TEST_P(BoxInputs, DismissTheBoxOrNot) {
  ModalBoxDriver driver({GetParam().give, [](TMessageForm&) {}});
  Application->MessageBox("text", "caption");
  // Dismissed by the input, the box sees one tick; otherwise the driver
  // closes it after two more.
  EXPECT_EQ(driver.TicksInBox(), GetParam().dismisses ? 1 : 3);
}

// A full click on OK dismisses the box, but a press on OK released 5 pixels to the right of its
// edge, a letter key, a click on the text, and Enter sent to the main form do not.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BoxInputs,
    testing::Values(
        BoxInput{"Enter", [](TMessageForm& box) { PushKeyTo(box, SDLK_RETURN); }, true},
        BoxInput{"KeypadEnter", [](TMessageForm& box) { PushKeyTo(box, SDLK_KP_ENTER); }, true},
        BoxInput{"Space", [](TMessageForm& box) { PushKeyTo(box, SDLK_SPACE); }, true},
        BoxInput{"Escape", [](TMessageForm& box) { PushKeyTo(box, SDLK_ESCAPE); }, true},
        BoxInput{"CloseBox", [](TMessageForm& box) { PushWindowEvent(box.WindowId(), SDL_WINDOWEVENT_CLOSE); },
                 true},
        BoxInput{"ClickOnOk", [](TMessageForm& box) { PushClick(box.WindowId(), OkCentre(box)); }, true},
        BoxInput{"LetterKey", [](TMessageForm& box) { PushKeyTo(box, SDLK_a); }, false},
        BoxInput{"ClickOnTheText",
                 [](TMessageForm& box) { PushClick(box.WindowId(), Centre(box.Text().BoundsRect())); }, false},
        BoxInput{"PressOnOkReleaseBeside",
                 [](TMessageForm& box) {
                   PushButton(box.WindowId(), true, OkCentre(box));
                   PushButton(box.WindowId(), false, {box.OkButton().BoundsRect().Right + 5, OkCentre(box).Y});
                 },
                 false},
        BoxInput{"KeyToTheOtherWindow", [](TMessageForm&) { PushKey(Application->MainForm()->WindowId(), SDLK_RETURN); },
                 false}),
    [](const testing::TestParamInfo<BoxInput>& info) { return std::string(info.param.name); });

// ---- Errors that escape a handler ----

// A control whose first paint fails.
class TFaultyBlock : public headless::TBlock {
 public:
  using TBlock::TBlock;
  void Paint(TCanvas& canvas) override {
    TBlock::Paint(canvas);
    // Fails only on the first paint, after filling, so later paints succeed and the error is
    // reported once.
    if (!failed_) {
      failed_ = true;
      throw EJPEG("JPEG エラー #41");
    }
  }

 private:
  bool failed_ = false;
};

TEST_F(MessageLoop, AnErrorFromAClickIsShownWithAFullStopAndTheLoopGoesOn) {
  block_->OnClick = [](TObject*) { throw EFOpenError("ファイル x は開けません"); };
  ModalBoxDriver driver({});
  PushClick(Window(), kOnBlock);
  Application->ProcessMessages();

  // A full stop is added after the message. The title comes from the executable name set in SetUp:
  // SKETCH.EXE cut at its dot, with all but the first letter lowered, gives Sketch.
  EXPECT_EQ(driver.Texts(), (std::vector<std::string>{"ファイル x は開けません."}));
  EXPECT_EQ(driver.Titles(), (std::vector<std::string>{"Sketch"}));
  PushMotion(Window(), kOnBlock);
  Application->ProcessMessages();
  // The loop still dispatches input after the reported error.
  EXPECT_EQ(mouse_.Moves.size(), 1u);
}

TEST_F(MessageLoop, AnErrorFromATickIsShownAndTheTimerGoesOn) {
  int ticks = 0;
  TTimer timer("Timer");
  timer.SetInterval(5);
  timer.SetOnTimer([&](TObject*) {
    if (++ticks == 1) throw EOutOfMemory("メモリが足りません");
  });
  ModalBoxDriver driver({});
  while (ticks < 3) Application->HandleMessage();
  EXPECT_EQ(driver.Texts(), (std::vector<std::string>{"メモリが足りません."}));
}

TEST_F(MessageLoop, AnErrorWhilePaintingIsShownOnceTheRestIsPainted) {
  // Added before the white block, so the failing paint comes first.
  form_->AddControl<TFaultyBlock>("Faulty", kGrey).SetBounds(100, 20, 40, 40);
  form_->AddBlock("Later", {120, 70, 180, 110}, clWhite);
  ModalBoxDriver driver({});

  Application->ProcessMessages();

  EXPECT_EQ(driver.Texts(), (std::vector<std::string>{"JPEG エラー #41."}));
  SDL_Surface* surface = SDL_GetWindowSurface(form_->Window());
  // (150, 90) lies inside the white block {120, 70, 180, 110}, so the controls after the failing
  // one were painted before the error was shown.
  EXPECT_EQ(headless::PixelAt(surface, 150, 90), clWhite);
}

}  // namespace
