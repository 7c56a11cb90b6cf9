#pragma once

// When the window system takes a press as the second press of a double-click:
// it comes less than `timeMs` after the previous press and lies no further
// than `distance` pixels from it along either axis.
struct DoubleClickSettings {
  // The piece's home platform: half a second, and a 4-pixel box centred on
  // the first press, so 2 pixels either way.
  static constexpr int kDefaultTimeMs = 500;
  static constexpr int kDefaultDistance = 2;

  int timeMs = kDefaultTimeMs;
  int distance = kDefaultDistance;

  bool operator==(const DoubleClickSettings&) const = default;
};
