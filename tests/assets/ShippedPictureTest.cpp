// The shipped picture against the white texts drawn straight onto it: each
// label's text must stand out from the lightest part of what lies behind it,
// and the blue title line from the picture's top rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/JpegCodec.h"

namespace {

constexpr int kPictureSize = 321;
// The picture's top-left corner in the window's client area.
constexpr int kPictureLeft = 8;
constexpr int kPictureTop = 8;

struct Colour {
  double r;
  double g;
  double b;
};

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlue{0, 0, 255};

// A rectangle of the client area, right and bottom edges exclusive.
struct ClientArea {
  int left;
  int top;
  int right;
  int bottom;
};

class ShippedPicture {
 public:
  ShippedPicture() {
    std::ifstream in(std::string(SOURCE_DIR) + "/[]/sketch5422493.jpg", std::ios::binary);
    std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    JpegHeader header;
    if (file.empty() || ReadJpegHeader(file.data(), file.size(), &header) != 0) return;
    width_ = header.width;
    height_ = header.height;
    rgb_.assign(static_cast<std::size_t>(width_) * height_ * 3, 0);
    JpegDecodeJob job;
    job.data = file.data();
    job.size = file.size();
    job.width = width_;
    job.height = height_;
    job.pixels = rgb_.data();
    job.pitch = width_ * 3;
    decoded_ = DecodeJpeg(&job) == 0;
  }

  bool Decoded() const { return decoded_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The picture's pixels that lie under the area.
  std::vector<Colour> Under(ClientArea area) const {
    std::vector<Colour> pixels;
    for (int y = std::max(area.top - kPictureTop, 0); y < std::min(area.bottom - kPictureTop, height_); ++y) {
      for (int x = std::max(area.left - kPictureLeft, 0); x < std::min(area.right - kPictureLeft, width_); ++x) {
        const unsigned char* p = &rgb_[(static_cast<std::size_t>(y) * width_ + x) * 3];
        pixels.push_back({static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])});
      }
    }
    return pixels;
  }

 private:
  bool decoded_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<unsigned char> rgb_;
};

double Linear(double channel) {
  double c = channel / 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance as the web's accessibility guidelines define it.
double Luminance(Colour c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

double ContrastRatio(double lighter, double darker) { return (lighter + 0.05) / (darker + 0.05); }

// The luminance that nine pixels in ten stay at or below: a text must be read
// against the light end of what lies behind it, not its average.
double LightEnd(const std::vector<Colour>& pixels) {
  std::vector<double> luminances;
  for (const Colour& c : pixels) luminances.push_back(Luminance(c));
  std::sort(luminances.begin(), luminances.end());
  return luminances[static_cast<std::size_t>(0.9 * static_cast<double>(luminances.size() - 1))];
}

struct LabelCase {
  const char* name;
  ClientArea area;
  double neededRatio;
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }

// Where each white text is drawn, with its longest lines and its stars, and
// the contrast it needs: 4.5 for text, 3 for the time's streak, which is read
// as a mark rather than as letters.
const LabelCase kWhiteLabels[] = {
    {"Talk", {32, 64, 330, 154}, 4.5},
    {"First", {136, 304, 203, 316}, 4.5},
    {"Flash", {217, 168, 330, 171}, 3.0},
};

class WhiteTextTest : public testing::TestWithParam<LabelCase> {
 protected:
  static void SetUpTestSuite() { picture_ = new ShippedPicture; }
  static void TearDownTestSuite() { delete picture_; }
  static const ShippedPicture* picture_;
};

const ShippedPicture* WhiteTextTest::picture_ = nullptr;

TEST_P(WhiteTextTest, StandsOutFromTheLightestTenthOfThePictureBehindIt) {
  ASSERT_TRUE(picture_->Decoded()) << "the shipped picture does not decode";
  const LabelCase& label = GetParam();
  std::vector<Colour> behind = picture_->Under(label.area);
  ASSERT_FALSE(behind.empty());
  double ratio = ContrastRatio(Luminance(kWhite), LightEnd(behind));
  EXPECT_GE(ratio, label.neededRatio) << "white on the picture reaches only " << ratio << " : 1";
}

INSTANTIATE_TEST_SUITE_P(Labels, WhiteTextTest, testing::ValuesIn(kWhiteLabels),
                         [](const testing::TestParamInfo<LabelCase>& info) { return info.param.name; });

TEST(ShippedPictureTest, FillsTheImageAreaExactly) {
  ShippedPicture picture;
  ASSERT_TRUE(picture.Decoded());
  EXPECT_EQ(picture.Width(), kPictureSize);
  EXPECT_EQ(picture.Height(), kPictureSize);
}

// Pure blue is a dark colour: it shows on the picture's top rows only where
// they are darker still and far from blue in hue.
TEST(ShippedPictureTest, TheBlueTitleLineShowsOverTheTopRows) {
  ShippedPicture picture;
  ASSERT_TRUE(picture.Decoded());
  std::vector<Colour> behind = picture.Under({104, 8, 242, 12});
  ASSERT_FALSE(behind.empty());
  double ratio = ContrastRatio(Luminance(kBlue), LightEnd(behind));
  EXPECT_GE(ratio, 1.5) << "the blue title stands only " << ratio << " : 1 above the rows behind it";
  for (const Colour& c : behind) {
    double distance = std::hypot(c.r - kBlue.r, c.g - kBlue.g, c.b - kBlue.b);
    ASSERT_GE(distance, 150) << "a pixel behind the title, (" << c.r << ", " << c.g << ", " << c.b
                             << "), is too close to the title's blue";
  }
}

}  // namespace
