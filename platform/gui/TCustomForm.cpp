#include "platform/gui/TCustomForm.h"

#include <algorithm>
#include <exception>

#include "platform/graphics/TCanvas.h"
#include "platform/gui/TApplication.h"
#include "platform/gui/TControl.h"
#include "platform/system/Cp932.h"
#include "platform/system/Errors.h"

namespace {

TShiftState CurrentShiftState() {
  TShiftState shift = 0;
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_ALT) shift |= ssAlt;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if (buttons & SDL_BUTTON_LMASK) shift |= ssLeft;
  if (buttons & SDL_BUTTON_RMASK) shift |= ssRight;
  if (buttons & SDL_BUTTON_MMASK) shift |= ssMiddle;
  return shift;
}

bool ToMouseButton(Uint8 sdlButton, TMouseButton& button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: button = TMouseButton::mbLeft; return true;
    case SDL_BUTTON_RIGHT: button = TMouseButton::mbRight; return true;
    case SDL_BUTTON_MIDDLE: button = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

// Runs every step even when one fails, then raises the first failure.
template <typename Range, typename Step>
void ForEachThenRethrow(const Range& range, Step step) {
  std::exception_ptr first;
  for (const auto& item : range) {
    try {
      step(item);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace

TCustomForm::TCustomForm(std::string name) : TComponent(std::move(name)) {}

TCustomForm::~TCustomForm() {
  components_.clear();
  controls_.clear();
  window_.reset();
}

void TCustomForm::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  InvalidateRect({0, 0, clientSize_.Width, clientSize_.Height});
}

void TCustomForm::SetClientSize(TSize size) {
  if (size == clientSize_) return;
  clientSize_ = size;
  if (window_) window_->SetSize(size.Width, size.Height);
  InvalidateRect({0, 0, size.Width, size.Height});
}

TControl* TCustomForm::ControlAtPos(TPoint point) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl& control = **it;
    if (control.Visible() && control.Enabled() && control.BoundsRect().Contains(point)) return &control;
  }
  return nullptr;
}

TControl* TCustomForm::DefaultControl() const {
  for (const auto& control : controls_) {
    if (control->Default() && control->Visible() && control->Enabled()) return control.get();
  }
  return nullptr;
}

std::vector<AccessiblePart> TCustomForm::AccessibleParts() const {
  std::vector<AccessiblePart> parts;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const TControl& control = *controls_[i];
    if (!control.Exposed()) continue;
    const TRect bounds = control.BoundsRect();
    parts.push_back({static_cast<int>(i), control.Role(), Cp932ToUtf8(control.AccessibleName()),
                     {bounds.Left, bounds.Top, bounds.Width(), bounds.Height()}});
  }
  return parts;
}

void TCustomForm::AccessibilityChanged() {
  if (showing_) window_->SetAccessibleParts(AccessibleParts());
}

void TCustomForm::InvalidateRect(const TRect& rect) {
  if (!showing_) return;
  TRect clipped = rect.Intersection({0, 0, clientSize_.Width, clientSize_.Height});
  if (clipped.IsEmpty()) return;
  for (const TRect& existing : invalid_) {
    if (existing.Intersection(clipped) == clipped) return;
  }
  std::erase_if(invalid_, [&](const TRect& r) { return clipped.Intersection(r) == r; });
  invalid_.push_back(clipped);
}

void TCustomForm::PaintInvalid() {
  std::vector<TRect> rects;
  rects.swap(invalid_);
  SDL_Surface* surface = window_ ? window_->Surface() : nullptr;
  if (!surface || rects.empty()) return;
  TCanvas canvas(surface);
  std::vector<SDL_Rect> presented;
  for (const TRect& r : rects) presented.push_back({r.Left, r.Top, r.Width(), r.Height()});
  // What did paint is presented even when a control failed.
  std::exception_ptr failure;
  try {
    ForEachThenRethrow(rects, [&](const TRect& rect) { PaintRect(canvas, rect); });
  } catch (...) {
    failure = std::current_exception();
  }
  window_->Present(presented);
  if (failure) std::rethrow_exception(failure);
}

void TCustomForm::PaintRect(TCanvas& canvas, const TRect& rect) {
  canvas.SetClipRect(rect);
  canvas.FillRect(rect, color_);
  ForEachThenRethrow(controls_, [&](const std::unique_ptr<TControl>& control) {
    TRect area = rect.Intersection(control->BoundsRect());
    if (!control->Visible() || area.IsEmpty()) return;
    canvas.SetClipRect(area);
    control->Paint(canvas);
  });
}

void TCustomForm::Show() {
  if (showing_ || !window_) return;
  window_->Show();
  showing_ = true;
  InvalidateRect({0, 0, clientSize_.Width, clientSize_.Height});
  AccessibilityChanged();
}

void TCustomForm::SetInputEnabled(bool enabled) {
  inputEnabled_ = enabled;
  if (!enabled) ReleaseCapture();
}

void TCustomForm::CreateHandle(const std::string& title, TPoint position, Uint32 extraFlags) {
  window_ = std::make_unique<NativeWindow>(Cp932ToUtf8(title), position.X, position.Y, clientSize_.Width,
                                           clientSize_.Height, extraFlags);
}

void TCustomForm::HandleEvent(const SDL_Event& event) {
  if (event.type == AccessibleActivationEvent()) {
    HandleActivation(event.user.code);
    return;
  }
  switch (event.type) {
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_MOUSEMOTION: HandleMouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN: HandleMouseButton(event.button, true); break;
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button, false); break;
    case SDL_KEYDOWN: HandleKey(event.key); break;
    default: break;
  }
}

// A key held down repeats, and each repeat is no press. A key with Ctrl, Alt
// or the logo key is a shortcut of the desktop's.
void TCustomForm::HandleKey(const SDL_KeyboardEvent& event) {
  if (!inputEnabled_ || event.repeat || (event.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) return;
  KeyPressed(event.keysym.sym);
}

// Assistive technology pressed a button: a click, as the keys make one. It
// passes by the mouse, so no press of it can pair with the mouse's into a
// double-click, nor does it move the pointer off the control it is over.
void TCustomForm::HandleActivation(int partId) {
  if (!inputEnabled_ || partId < 0 || static_cast<std::size_t>(partId) >= controls_.size()) return;
  TControl& control = *controls_[static_cast<std::size_t>(partId)];
  if (control.Role() == AccessibleRole::Button && control.Exposed() && control.Enabled()) control.Click();
}

void TCustomForm::KeyPressed(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      if (TControl* control = DefaultControl()) control->Click();
      break;
    case SDLK_v:
      if (Application) Application->ToggleSelfVoicing();
      break;
    default: break;
  }
}

void TCustomForm::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      InvalidateRect({0, 0, clientSize_.Width, clientSize_.Height});
      break;
    case SDL_WINDOWEVENT_CLOSE:
      if (inputEnabled_) CloseRequested();
      break;
    case SDL_WINDOWEVENT_LEAVE: pointerInside_ = false; break;
    default: break;
  }
}

void TCustomForm::HandleMouseMotion(const SDL_MouseMotionEvent& event) {
  TPoint point{event.x, event.y};
  pointerInside_ = true;
  pointer_ = point;
  if (!inputEnabled_ || IsMotionBeforeLeave()) return;
  MovePointer(point);
}

void TCustomForm::HandleMouseButton(const SDL_MouseButtonEvent& event, bool down) {
  TMouseButton button;
  if (!inputEnabled_ || !ToMouseButton(event.button, button)) return;
  TPoint point{event.x, event.y};
  // A finger is a pointer only while it touches. It comes with its press,
  // for which SDL reports no move when it lands where the last one lifted.
  const bool finger = event.which == SDL_TOUCH_MOUSEID;
  if (finger && down) {
    pointerInside_ = true;
    pointer_ = point;
    MovePointer(point);
  }
  TControl* target = MouseTarget(point);
  if (target) PressOrRelease(*target, button, down, event.clicks, point);
  if (finger && !down) {
    // It goes with its release: the control it held is left, and whatever
    // lies under it, however they showed the finger meanwhile.
    pointerInside_ = false;
    NotePointerOver(target);
  }
}

// The control under the pointer is noted, and the one that has the mouse
// hears of the move.
void TCustomForm::MovePointer(TPoint point) {
  NotePointerOver(ControlAtPos(point));
  if (TControl* target = MouseTarget(point)) {
    target->MouseMove(CurrentShiftState(), point.X - target->Left(), point.Y - target->Top());
  }
}

void TCustomForm::PressOrRelease(TControl& target, TMouseButton button, bool down, int clicks, TPoint point) {
  bool left = button == TMouseButton::mbLeft;
  int x = point.X - target.Left();
  int y = point.Y - target.Top();
  if (down) {
    if (left) capture_ = &target;
    // The window system pairs presses: every second quick press is the
    // second press of a double-click.
    bool doubleClick = left && clicks >= 2 && clicks % 2 == 0;
    target.MouseDown(button, CurrentShiftState() | (doubleClick ? ssDouble : 0), x, y, doubleClick);
  } else {
    if (left) capture_ = nullptr;
    target.MouseUp(button, CurrentShiftState(), x, y);
  }
}

// SDL reports a motion clamped to the window's edge just before the pointer
// leaves the window; it is no move over whatever control lies at the edge.
bool TCustomForm::IsMotionBeforeLeave() const {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
  return next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE &&
         next.window.windowID == WindowId();
}

TControl* TCustomForm::MouseTarget(TPoint point) const {
  return capture_ ? capture_ : ControlAtPos(point);
}

void TCustomForm::ReleaseCapture() {
  if (capture_) capture_->CancelClick();
  capture_ = nullptr;
}

// A control the pointer crossed between two idle turns has been entered too,
// however quickly the pointer went on: it is owed a leave as much as the one
// the previous turn found.
void TCustomForm::NotePointerOver(TControl* control) {
  if (control && std::find(crossed_.begin(), crossed_.end(), control) == crossed_.end()) {
    crossed_.push_back(control);
  }
}

// Runs only once the queue is empty, so the pointer that the taken messages
// tell of is where the window system has it now.
void TCustomForm::CheckMouseLeave() {
  TControl* current = pointerInside_ ? ControlAtPos(pointer_) : nullptr;
  std::vector<TControl*> left;
  if (mouseControl_) left.push_back(mouseControl_);
  for (TControl* control : crossed_) {
    if (control != mouseControl_) left.push_back(control);
  }
  crossed_.clear();
  mouseControl_ = current;
  std::erase(left, current);
  ForEachThenRethrow(left, [](TControl* control) { control->MouseLeave(); });
}
