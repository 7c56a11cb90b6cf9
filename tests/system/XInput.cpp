#include "XInput.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

XInput::XInput(Display* display) : display_(display) {
  int eventBase = 0;
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
    throw std::runtime_error("the X server has no XTest extension");
  }
}

void XInput::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XFlush(display_);
}

void XInput::Press(unsigned int button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XFlush(display_);
}

void XInput::Release(unsigned int button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XFlush(display_);
}

// A person holds a button for a while, and lets go for a while before the
// next press. A window manager that passes presses on to the window (openbox,
// for click-to-focus) can lose a press whose release comes before it has
// dealt with it: a click of a few milliseconds is no click a person makes.
void XInput::Click(unsigned int button) {
  Press(button);
  std::this_thread::sleep_for(kHoldTime);
  Release(button);
  std::this_thread::sleep_for(kHoldTime);
}


void XInput::TypeKey(Window window, KeySym key) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  KeyCode code = XKeysymToKeycode(display_, key);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XFlush(display_);
}

void XInput::MoveThrough(const std::vector<std::pair<int, int>>& points) {
  for (auto [x, y] : points) XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XFlush(display_);
}

// Sent at once, and spaced by the server itself (XTest's delay) as Click
// spaces them: a test held back by a loaded machine cannot stretch two quick
// presses apart into two clicks.
void XInput::QuickPresses(unsigned int button, int count) {
  const auto hold = static_cast<unsigned long>(kHoldTime.count());
  for (int i = 0; i < count; ++i) {
    XTestFakeButtonEvent(display_, button, True, i == 0 ? CurrentTime : hold);
    XTestFakeButtonEvent(display_, button, False, hold);
  }
  XFlush(display_);
}

void XInput::FocusAndClick(Window window, unsigned int button) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XFlush(display_);
}
