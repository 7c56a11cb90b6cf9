/*
 * Checks which keys click the form's default control and which do not, and that keys reach only
 * the message box while one is open. Each test builds a shown form with two grey blocks, marks one
 * of them as the default control, and counts the clicks each block reports through a MouseLog.
 * Keys are queued as SDL press-and-release pairs and then drained with ProcessMessages, so every
 * press is handled before the counts are read.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/gui/TMessageForm.h"
#include "tests/platform/gui/HeadlessGui.h"

namespace {

using headless::ModalBoxDriver;
using headless::MouseLog;
using headless::PushKey;

constexpr TColor kGrey{128, 128, 128};

// The form's default control, and another control beside it.
class KeyRouting : public headless::ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    headless::TTestForm& form = ShowTestForm();
    // The other block is never made default, so any click it reports means a key reached the wrong
    // control.
    other_.Watch(form.AddBlock("Other", {10, 10, 50, 50}, kGrey));
    defaultBlock_ = &form.AddBlock("Default", {60, 10, 100, 50}, kGrey);
    defaultBlock_->SetDefault(true);
    default_.Watch(*defaultBlock_);
  }

  TControl* defaultBlock_ = nullptr;
  MouseLog default_;
  MouseLog other_;
};

struct KeyPress {
  SDL_Keycode key;
  Uint16 modifiers = KMOD_NONE;
  bool repeat = false;
};

// clicks is the number the default control must report once every press is drained; the other
// block must report none.
struct KeyCase {
  const char* name;
  std::vector<KeyPress> presses;
  int clicks;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class Keys : public KeyRouting, public testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, ClickTheDefaultControlOncePerPress) {
  // Every press is queued before a single drain, so three presses in a row must give three clicks,
  // while a press followed by two repeats gives one.
  for (const KeyPress& press : GetParam().presses) PushKey(Window(), press.key, press.modifiers, press.repeat);
  Application->ProcessMessages();
  EXPECT_EQ(default_.Clicks, GetParam().clicks);
  EXPECT_EQ(other_.Clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Keys,
    testing::Values(KeyCase{"Enter", {{SDLK_RETURN}}, 1}, KeyCase{"KeypadEnter", {{SDLK_KP_ENTER}}, 1},
                    KeyCase{"Space", {{SDLK_SPACE}}, 1}, KeyCase{"ShiftSpace", {{SDLK_SPACE, KMOD_LSHIFT}}, 1},
                    KeyCase{"ThreeQuickPresses", {{SDLK_RETURN}, {SDLK_SPACE}, {SDLK_RETURN}}, 3},
                    KeyCase{"HeldDownAndRepeated", {{SDLK_RETURN}, {SDLK_RETURN, KMOD_NONE, true}, {SDLK_RETURN, KMOD_NONE, true}}, 1},
                    KeyCase{"CtrlEnter", {{SDLK_RETURN, KMOD_LCTRL}}, 0},
                    KeyCase{"AltEnter", {{SDLK_RETURN, KMOD_RALT}}, 0},
                    KeyCase{"LogoSpace", {{SDLK_SPACE, KMOD_LGUI}}, 0},
                    KeyCase{"Escape", {{SDLK_ESCAPE}}, 0}, KeyCase{"Tab", {{SDLK_TAB}}, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A default control that cannot be clicked with the mouse cannot be with
// the keys either.
TEST_F(KeyRouting, AHiddenOrDisabledDefaultControlIsNotClicked) {
  // The control is hidden first, then shown again but disabled, so each state is tried on its own.
  defaultBlock_->SetVisible(false);
  PushKey(Window(), SDLK_RETURN);
  Application->ProcessMessages();
  defaultBlock_->SetVisible(true);
  defaultBlock_->SetEnabled(false);
  PushKey(Window(), SDLK_RETURN);
  Application->ProcessMessages();
  EXPECT_EQ(default_.Clicks, 0);
}

// While the box is open the form takes no keys; the key that closes the box
// goes to the box alone, and so does its repeat, which closes nothing.
TEST_F(KeyRouting, WhileABoxIsOpenKeysGoToTheBox) {
  int repeatsSurvived = 0;
  // The first tick sends Enter to the form and a repeated Enter to the box, and neither may close
  // the box; the second tick then counts itself and closes the box with a plain Enter.
  ModalBoxDriver driver({[&](TMessageForm& box) {
                           PushKey(Window(), SDLK_RETURN);
                           PushKey(box.WindowId(), SDLK_RETURN, KMOD_NONE, true);
                         },
                         [&](TMessageForm& box) {
                           ++repeatsSurvived;
                           PushKey(box.WindowId(), SDLK_RETURN);
                         }});
  Application->MessageBox("text", "caption");
  // Stands for the repeat of the Enter that closed the box, arriving at the form after the box has
  // gone; it must not click the default control.
  PushKey(Window(), SDLK_RETURN, KMOD_NONE, true);
  Application->ProcessMessages();
  EXPECT_EQ(repeatsSurvived, 1) << "a repeated Enter closed the box";
  // One tick for each step: a third tick would mean the driver had to close the box itself.
  EXPECT_EQ(driver.TicksInBox(), 2) << "Enter did not close the box";
  EXPECT_EQ(default_.Clicks, 0);
}

}  // namespace
