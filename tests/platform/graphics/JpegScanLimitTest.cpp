// A progressive picture with more scans than any encoder writes is refused as
// corrupt before the codec has spent long on it; one just within the limit
// decodes as any other.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JpegFixtures.h"
#include "platform/graphics/JpegCodec.h"
#include "tests/ManyScanJpeg.h"

namespace {

constexpr int kSide = 64;
// The number shown for a picture of too many scans.
constexpr int kTooManyScans = 200;

struct ScanCase {
  std::string name;
  int scans;
  int error;  // 0: decodes
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.scans << " scans"; }

const ScanCase kScans[] = {
    {"TwoScans", 2, 0},
    {"AtTheLimit", 256, 0},
    {"OneOverTheLimit", 257, kTooManyScans},
    {"Thousands", 20000, kTooManyScans},
};

class JpegScanLimitTest : public testing::TestWithParam<ScanCase> {};

TEST_P(JpegScanLimitTest, RefusesMoreScansThanTheLimit) {
  ScratchDirectory scratch;
  WriteSourcePicture(scratch.Path("source.ppm"), kSide, kSide);
  WriteBytes(scratch.Path("scans.txt"), many_scans::kGreyscaleTwoScans);
  std::string twoScans = ReadBytes(Compress(scratch.Path("source.ppm"), scratch.Path("two.jpg"),
                                            "-grayscale -scans " + scratch.Path("scans.txt").string()));
  std::string picture = many_scans::WithScans(twoScans, GetParam().scans);

  std::vector<unsigned char> pixels(kSide * kSide, 0);
  JpegDecodeJob job;
  job.data = reinterpret_cast<const unsigned char*>(picture.data());
  job.size = picture.size();
  job.layout = JpegLayout::Palette;
  job.width = kSide;
  job.height = kSide;
  job.pixels = pixels.data();
  job.pitch = kSide;
  EXPECT_EQ(DecodeJpeg(&job), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegScanLimitTest, testing::ValuesIn(kScans),
                         [](const testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

}  // namespace
