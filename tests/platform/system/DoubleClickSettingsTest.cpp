/*
 * Checks that DoubleClickSettingsFrom takes the double-click time and distance from the given
 * desktop settings integers.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/system/desktop/XSettings.h"

namespace {

struct DesktopCase {
  const char* name;
  XSettingsIntegers settings;
  int timeMs;
  int distance;
};

void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.name; }

class DoubleClickFromDesktop : public testing::TestWithParam<DesktopCase> {};

TEST_P(DoubleClickFromDesktop, TakesWhatTheDesktopSets) {
  DoubleClickSettings settings = DoubleClickSettingsFrom(GetParam().settings);
  EXPECT_EQ(settings.timeMs, GetParam().timeMs);
  EXPECT_EQ(settings.distance, GetParam().distance);
}

// Keys other than Net/DoubleClickTime and Net/DoubleClickDistance leave 500 and 2. Zero is taken
// as a real value, but a negative time keeps the default while the distance of 9 still applies.
INSTANTIATE_TEST_SUITE_P(
    DoubleClickSettings, DoubleClickFromDesktop,
    testing::Values(
        DesktopCase{"NothingSetKeepsTheDefaults", {{"Net/CursorBlinkTime", 1200}}, 500, 2},
        DesktopCase{"BothSet", {{"Net/DoubleClickTime", 200}, {"Net/DoubleClickDistance", 4}}, 200, 4},
        DesktopCase{"ZeroIsAValue", {{"Net/DoubleClickTime", 0}, {"Net/DoubleClickDistance", 0}}, 0, 0},
        DesktopCase{"NegativeKeepsTheDefault", {{"Net/DoubleClickTime", -1}, {"Net/DoubleClickDistance", 9}}, 500, 9}),
    [](const testing::TestParamInfo<DesktopCase>& info) { return info.param.name; });

}  // namespace
