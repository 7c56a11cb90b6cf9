/*
 * Keeps a control's bounds, visibility and accessibility, asking the parent form to repaint and to
 * refresh what assistive technology is told when any of them changes. It also turns left-button
 * presses and releases into clicks: a press marks the control as held, PressedChanged tells
 * subclasses of each change, and a release inside the control calls Click.
 */
#include "platform/gui/TControl.h"

#include "platform/gui/TCustomForm.h"

TControl::TControl(TCustomForm& parent, std::string name)
    : TComponent(std::move(name)), parent_(parent) {}

void TControl::SetBounds(int left, int top, int width, int height) {
  TRect bounds = TRect::FromBounds(left, top, width, height);
  if (bounds == bounds_) return;
  // Both the old and the new rectangle are repainted, so nothing is left behind where the control
  // was.
  Invalidate();
  bounds_ = bounds;
  Invalidate();
  if (role_ != AccessibleRole::None) parent_.AccessibilityChanged();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Not Invalidate, which skips a hidden control: the rectangle must be repainted when the control
  // hides too.
  parent_.InvalidateRect(bounds_);
  if (role_ != AccessibleRole::None) parent_.AccessibilityChanged();
}

void TControl::SetAccessible(AccessibleRole role, std::string name) {
  if (role == role_ && name == accessibleName_) return;
  role_ = role;
  accessibleName_ = std::move(name);
  parent_.AccessibilityChanged();
}

void TControl::Invalidate() {
  if (visible_) parent_.InvalidateRect(bounds_);
}

void TControl::ScaleBy(int numerator, int denominator, int) {
  int left = MulDiv(bounds_.Left, numerator, denominator);
  int top = MulDiv(bounds_.Top, numerator, denominator);
  // Width and height come from the scaled right and bottom edges, so controls that touched still
  // touch: left 10 and right 20 at 3/2 give left 15 and right 30, width 15.
  int width = MulDiv(bounds_.Right, numerator, denominator) - left;
  int height = MulDiv(bounds_.Bottom, numerator, denominator) - top;
  SetBounds(left, top, width, height);
}

void TControl::MouseDown(TMouseButton button, TShiftState, int, int, bool doubleClick) {
  // The second press of a double-click does not mark the control, so its
  // release reports no click: a double-click is one click.
  if (button != TMouseButton::mbLeft) return;
  clicked_ = !doubleClick;
  PressedChanged();
}

void TControl::MouseUp(TMouseButton button, TShiftState, int x, int y) {
  if (button != TMouseButton::mbLeft || !clicked_) return;
  clicked_ = false;
  PressedChanged();
  // Releasing outside the control still ends the press but makes no click.
  if (TRect{0, 0, Width(), Height()}.Contains({x, y})) Click();
}

void TControl::CancelClick() {
  if (!clicked_) return;
  clicked_ = false;
  PressedChanged();
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}
