#include "platform/system/DoubleClickCounter.h"

#include <cstdlib>

bool DoubleClickCounter::IsSecondPress(int button, std::uint32_t time, int x, int y,
                                       const DoubleClickSettings& settings) {
  bool second = QuickAfterPrevious(button, time, x, y, settings);
  // The press after a double-click starts a new pair.
  firstPressPending_ = !second;
  button_ = button;
  time_ = time;
  x_ = x;
  y_ = y;
  return second;
}

bool DoubleClickCounter::QuickAfterPrevious(int button, std::uint32_t time, int x, int y,
                                            const DoubleClickSettings& settings) const {
  if (!firstPressPending_ || button != button_ || settings.timeMs <= 0) return false;
  // Unsigned difference: right across the wrap of the window system's clock.
  std::uint32_t elapsed = time - time_;
  return elapsed < static_cast<std::uint32_t>(settings.timeMs) && std::abs(x - x_) <= settings.distance &&
         std::abs(y - y_) <= settings.distance;
}
