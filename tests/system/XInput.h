#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <utility>
#include <vector>

// The pointer and the keyboard, driven through the XTest extension as if a
// user moved, clicked and typed. Positions are in root coordinates.
class XInput {
 public:
  explicit XInput(Display* display);

  void MoveTo(int x, int y);
  void Press(unsigned int button);
  void Release(unsigned int button);
  void Click(unsigned int button);
  // Moves through the points in turn, all sent at once.
  void MoveThrough(const std::vector<std::pair<int, int>>& points);
  // Presses and releases quickly `count` times, all sent at once; the server
  // takes them over the next few hundred milliseconds.
  void QuickPresses(unsigned int button, int count);
  // Gives the window the keyboard focus, as a window manager does.
  void Focus(Window window);
  // Gives the window the keyboard focus and clicks, all sent at once, as a
  // click-to-focus window manager passes on the click that activates a window.
  void FocusAndClick(Window window, unsigned int button);
  // Gives the window the keyboard focus, as a window manager would on a click,
  // and types one key on it as a person types.
  void TypeKey(Window window, KeySym key);
  // The same with keys held together: pressed in turn, let go in reverse.
  void TypeChord(Window window, const std::vector<KeySym>& keys);
  // Gives the window the focus and presses the key without letting it go.
  void HoldKey(Window window, KeySym key);
  void ReleaseKey(KeySym key);
  // Has the server repeat a key held down: first after the delay, then at
  // every interval.
  void SetAutoRepeat(std::chrono::milliseconds delay, std::chrono::milliseconds interval);

 private:
  static constexpr std::chrono::milliseconds kHoldTime{40};

  Display* display_;
};
