#pragma once

#include <cstdint>

#include "platform/system/DoubleClickSettings.h"

// Pairs presses into double-clicks as the window system does: a press is the
// second press of a double-click when it is of the same button as the
// previous press, comes less than the double-click time after it and lies
// within the distance of it along either axis, and the previous press was not
// itself a second press. So quick repeated presses make a double-click of
// every two.
class DoubleClickCounter {
 public:
  // `time` is the window system's time of the press in milliseconds, which
  // wraps at 2^32; `x` and `y` are screen coordinates.
  bool IsSecondPress(int button, std::uint32_t time, int x, int y, const DoubleClickSettings& settings);

 private:
  bool QuickAfterPrevious(int button, std::uint32_t time, int x, int y, const DoubleClickSettings& settings) const;

  bool firstPressPending_ = false;
  int button_ = 0;
  std::uint32_t time_ = 0;
  int x_ = 0;
  int y_ = 0;
};
