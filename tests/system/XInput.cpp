#include "XInput.h"

#include <X11/XKBlib.h>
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


void XInput::TypeKey(Window window, KeySym key) { TypeChord(window, {key}); }

void XInput::Focus(Window window) {
  XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
  XFlush(display_);
}

// Held and let go of as a person types: a key let go of in the very
// millisecond it goes down again is what the server's auto-repeat sends, to a
// client that asks for no other kind.
void XInput::TypeChord(Window window, const std::vector<KeySym>& keys) {
  Focus(window);
  for (KeySym key : keys) XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), True, CurrentTime);
  XFlush(display_);
  std::this_thread::sleep_for(kHoldTime);
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *key), False, CurrentTime);
  }
  XFlush(display_);
  std::this_thread::sleep_for(kHoldTime);
}

void XInput::HoldKey(Window window, KeySym key) {
  Focus(window);
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), True, CurrentTime);
  XFlush(display_);
}

void XInput::ReleaseKey(KeySym key) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), False, CurrentTime);
  XFlush(display_);
}

void XInput::SetAutoRepeat(std::chrono::milliseconds delay, std::chrono::milliseconds interval) {
  XAutoRepeatOn(display_);
  XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, static_cast<unsigned>(delay.count()),
                       static_cast<unsigned>(interval.count()));
  XSync(display_, False);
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
