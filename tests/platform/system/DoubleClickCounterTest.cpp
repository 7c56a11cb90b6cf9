/*
 * Checks DoubleClickCounter::IsSecondPress. Each case feeds its presses in order to one fresh
 * counter and compares the returned flags with the expected ones. The cases cover the time limit,
 * the distance box, a change of button, the 32-bit clock wrapping and a time limit of zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/system/DoubleClickCounter.h"

namespace {

// The SDL numbers of the left and right buttons.
constexpr int kLeft = 1;
constexpr int kRight = 3;

struct Press {
  int button;
  // Unsigned 32-bit milliseconds, so the wrap case can step from 0xffffff00 past zero.
  std::uint32_t time;
  int x;
  int y;
};

struct SequenceCase {
  const char* name;
  DoubleClickSettings settings;
  std::vector<Press> presses;
  std::vector<bool> secondPresses;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class PressSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(PressSequence, PairsQuickNearbyPresses) {
  DoubleClickCounter counter;
  std::vector<bool> seen;
  for (const Press& p : GetParam().presses) seen.push_back(counter.IsSecondPress(p.button, p.time, p.x, p.y, GetParam().settings));
  EXPECT_EQ(seen, GetParam().secondPresses);
}

constexpr DoubleClickSettings kDefaults{};
// With a time limit of 0, not even two presses at the same instant pair up.
constexpr DoubleClickSettings kNoDoubleClicks{0, 2};

// A second press ends a pair, so in a quick run only every other press returns true. The limit is
// strict: 499 ms apart pairs, 500 does not. A gap of 2 on both axes is within the box, but 3 on
// either axis is not. Across the wrap, 0xffffff00 to 0x10 is 0x110 ms, so the presses pair.
INSTANTIATE_TEST_SUITE_P(
    DoubleClickCounter, PressSequence,
    testing::Values(
        SequenceCase{"QuickRunMakesEverySecondPressADoubleClick", kDefaults,
                     {{kLeft, 0, 5, 5}, {kLeft, 100, 5, 5}, {kLeft, 200, 5, 5}, {kLeft, 300, 5, 5}, {kLeft, 400, 5, 5}},
                     {false, true, false, true, false}},
        SequenceCase{"TimeIsAStrictBound", kDefaults,
                     {{kLeft, 1000, 5, 5}, {kLeft, 1499, 5, 5}, {kLeft, 3000, 5, 5}, {kLeft, 3500, 5, 5}},
                     {false, true, false, false}},
        SequenceCase{"DistanceIsABoxAroundThePreviousPress", kDefaults,
                     {{kLeft, 0, 10, 10}, {kLeft, 10, 12, 8}, {kLeft, 20, 10, 10}, {kLeft, 30, 13, 10},
                      {kLeft, 40, 13, 7}},
                     {false, true, false, false, false}},
        SequenceCase{"ASlowPressStartsANewPair", kDefaults,
                     {{kLeft, 0, 5, 5}, {kLeft, 600, 5, 5}, {kLeft, 700, 5, 5}},
                     {false, false, true}},
        SequenceCase{"AnotherButtonBreaksThePair", kDefaults,
                     {{kLeft, 0, 5, 5}, {kRight, 50, 5, 5}, {kLeft, 100, 5, 5}, {kLeft, 150, 5, 5}},
                     {false, false, false, true}},
        SequenceCase{"AcrossTheWrapOfTheServerClock", kDefaults,
                     {{kLeft, 0xffffff00u, 5, 5}, {kLeft, 0x10u, 5, 5}},
                     {false, true}},
        SequenceCase{"TimeZeroMakesNoDoubleClicks", kNoDoubleClicks,
                     {{kLeft, 0, 5, 5}, {kLeft, 0, 5, 5}},
                     {false, false}}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

}  // namespace
