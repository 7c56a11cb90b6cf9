#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/gui/TMessageForm.h"
#include "platform/system/AccessiblePart.h"
#include "platform/system/Cp932.h"
#include "tests/platform/gui/HeadlessGui.h"

namespace {

using headless::ModalBoxDriver;
using headless::MouseLog;

constexpr TColor kGrey{128, 128, 128};

// A form with a button, a described picture and an ornament told of nothing,
// in that z-order.
class AccessibleParts : public headless::ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    headless::TTestForm& form = ShowTestForm();
    button_ = &form.AddBlock("Button", {60, 10, 100, 30}, kGrey);
    button_->SetAccessible(AccessibleRole::Button, "次へ");
    picture_ = &form.AddBlock("Picture", {0, 40, 200, 120}, kGrey);
    picture_->SetAccessible(AccessibleRole::Image, "月夜");
    ornament_ = &form.AddBlock("Ornament", {10, 10, 50, 30}, kGrey);
    buttonLog_.Watch(*button_);
    pictureLog_.Watch(*picture_);
  }

  TControl* button_ = nullptr;
  TControl* picture_ = nullptr;
  TControl* ornament_ = nullptr;
  MouseLog buttonLog_;
  MouseLog pictureLog_;
};

TEST_F(AccessibleParts, AreTheExposedControlsNumberedByTheirPlaceInTheZOrderAndNamedInUtf8) {
  std::vector<AccessiblePart> parts = form_->AccessibleParts();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].id, 0);
  EXPECT_EQ(parts[0].role, AccessibleRole::Button);
  EXPECT_EQ(parts[0].utf8Name, Cp932ToUtf8("次へ"));
  EXPECT_EQ((std::vector<int>{parts[0].bounds.x, parts[0].bounds.y, parts[0].bounds.w, parts[0].bounds.h}),
            (std::vector<int>{60, 10, 40, 20}));
  EXPECT_EQ(parts[1].id, 1);
  EXPECT_EQ(parts[1].role, AccessibleRole::Image);

  button_->SetVisible(false);
  parts = form_->AccessibleParts();
  ASSERT_EQ(parts.size(), 1u) << "a hidden button is still told of";
  EXPECT_EQ(parts[0].role, AccessibleRole::Image);
}

struct ActivationCase {
  const char* name;
  std::vector<int> parts;  // 0 the button, 1 the picture, 2 the ornament
  int clicks;
};

void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

class Activations : public AccessibleParts, public testing::WithParamInterface<ActivationCase> {};

// Each activation is a click of its own: the mouse's double-click rule does
// not pair them, and only a button can be pressed.
TEST_P(Activations, ClickTheButtonOncePerActivation) {
  for (int part : GetParam().parts) PostAccessibleActivation(Window(), part);
  Application->ProcessMessages();
  EXPECT_EQ(buttonLog_.Clicks, GetParam().clicks);
  EXPECT_EQ(pictureLog_.Clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, Activations,
    testing::Values(ActivationCase{"One", {0}, 1}, ActivationCase{"ThreeAtOnce", {0, 0, 0}, 3},
                    ActivationCase{"ThePicture", {1}, 0}, ActivationCase{"AControlToldOfNothing", {2}, 0},
                    ActivationCase{"NoSuchPart", {3, -1}, 0}),
    [](const testing::TestParamInfo<ActivationCase>& info) { return std::string(info.param.name); });

// The pointer stays where the mouse left it: over the button, which hears
// of no move and no leave from a press that did not come from the mouse.
TEST_F(AccessibleParts, AnActivationLeavesTheMouseAlone) {
  headless::PushMotion(Window(), {70, 20});
  headless::RunIdleWork();
  ASSERT_EQ(buttonLog_.Moves.size(), 1u);
  PostAccessibleActivation(Window(), 0);
  headless::RunIdleWork();
  EXPECT_EQ(buttonLog_.Clicks, 1);
  EXPECT_EQ(buttonLog_.Moves.size(), 1u);
  EXPECT_EQ(buttonLog_.Leaves, 0);
}

TEST_F(AccessibleParts, AHiddenOrDisabledButtonIsNotPressed) {
  button_->SetVisible(false);
  PostAccessibleActivation(Window(), 0);
  Application->ProcessMessages();
  button_->SetVisible(true);
  button_->SetEnabled(false);
  PostAccessibleActivation(Window(), 0);
  Application->ProcessMessages();
  EXPECT_EQ(buttonLog_.Clicks, 0);
}

// While the box is open the form's buttons take no press; the box's OK is a
// button whose press closes it.
TEST_F(AccessibleParts, WhileABoxIsOpenOnlyItsOkIsPressed) {
  std::vector<AccessiblePart> boxParts;
  int ticksAfterOk = 0;
  ModalBoxDriver driver({[&](TMessageForm& box) {
                           boxParts = box.AccessibleParts();
                           PostAccessibleActivation(Window(), 0);
                           for (const AccessiblePart& part : boxParts) PostAccessibleActivation(box.WindowId(), part.id);
                         },
                         [&](TMessageForm&) { ++ticksAfterOk; }});
  Application->MessageBox("text", "caption");
  ASSERT_EQ(boxParts.size(), 1u);
  EXPECT_EQ(boxParts[0].role, AccessibleRole::Button);
  EXPECT_EQ(boxParts[0].utf8Name, "OK");
  EXPECT_EQ(ticksAfterOk, 0) << "the OK's press did not close the box";
  Application->ProcessMessages();
  EXPECT_EQ(buttonLog_.Clicks, 0);
}

}  // namespace
