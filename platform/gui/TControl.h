#pragma once

#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/gui/Events.h"
#include "platform/gui/TComponent.h"
#include "platform/system/AccessiblePart.h"

class TCanvas;
class TCustomForm;

// A visible part of a form that paints itself inside its own rectangle and
// receives the mouse there. Positions are in the form's client pixels.
class TControl : public TComponent {
 public:
  TControl(TCustomForm& parent, std::string name);

  TCustomForm& Parent() const { return parent_; }
  TRect BoundsRect() const { return bounds_; }
  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  bool Enabled() const { return enabled_; }
  void SetVisible(bool visible);
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // The form's default control: Enter and Space on the form click it.
  bool Default() const { return default_; }
  void SetDefault(bool isDefault) { default_ = isDefault; }

  // What assistive technology is told of the control: nothing (the
  // default), a picture with its description, or a button with its name
  // (code page 932), which it can press as a click would.
  AccessibleRole Role() const { return role_; }
  const std::string& AccessibleName() const { return accessibleName_; }
  void SetAccessible(AccessibleRole role, std::string name);
  // Whether the control is told of now: it has a role and is visible.
  virtual bool Exposed() const { return role_ != AccessibleRole::None && visible_; }

  // Asks the form to repaint this control's rectangle.
  void Invalidate();

  // The canvas is already clipped to this control's rectangle.
  virtual void Paint(TCanvas& canvas) = 0;
  // Called once the stored layout has been read, and again after scaling.
  virtual void Loaded() {}
  // Scales the bounds (and a control's own font) by numerator / denominator.
  virtual void ScaleBy(int numerator, int denominator, int pixelsPerInch);

  // Mouse input from the form, with positions relative to the control.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y, bool doubleClick);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void MouseMove(TShiftState shift, int x, int y);
  void MouseLeave();
  // The press is forgotten, as when the form loses the mouse to a modal box.
  void CancelClick();
  // What a click does, whether the mouse made it or the form's keys.
  virtual void Click();

  TNotifyEvent OnClick;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseLeave;

 protected:
  virtual void PressedChanged() {}
  bool Pressed() const { return clicked_; }

 private:
  TCustomForm& parent_;
  TRect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  bool default_ = false;
  bool clicked_ = false;
  AccessibleRole role_ = AccessibleRole::None;
  std::string accessibleName_;
};
