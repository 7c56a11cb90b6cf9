// The rates a wave is resampled through on its way to the device: no step
// changes the rate by more than SDL can do in a few thousand frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/WaveConverter.h"

namespace {

struct StepsCase {
  std::string name;
  int fromRate;
  int toRate;
  std::vector<int> steps;
};

void PrintTo(const StepsCase& c, std::ostream* out) { *out << c.fromRate << " Hz to " << c.toRate << " Hz"; }

const StepsCase kSteps[] = {
    {"SameRate", 48000, 48000, {48000}},
    {"OrdinaryUp", 8000, 48000, {48000}},
    {"ExactlyOneStepUp", 3000, 48000, {48000}},
    {"JustOverOneStepUp", 2999, 48000, {47984, 48000}},
    {"OneHertz", 1, 48000, {16, 256, 4096, 48000}},
    {"ExactlyOneStepDown", 768000, 48000, {48000}},
    // Rounded up, so that no step divides by more than 16.
    {"JustOverOneStepDown", 768001, 48000, {48001, 48000}},
    {"HighestRate", 2147483647, 48000, {134217728, 8388608, 524288, 48000}},
    {"NoRate", 0, 48000, {}},
    {"NegativeRate", -8000, 48000, {}},
    {"NoDeviceRate", 8000, 0, {}},
};

class ResamplingStepsTest : public testing::TestWithParam<StepsCase> {};

TEST_P(ResamplingStepsTest, NeverMoreThanOneStepAtATime) {
  EXPECT_EQ(ResamplingSteps(GetParam().fromRate, GetParam().toRate), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplingStepsTest, testing::ValuesIn(kSteps),
                         [](const testing::TestParamInfo<StepsCase>& info) { return info.param.name; });

}  // namespace
