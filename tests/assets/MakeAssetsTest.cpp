// make_assets against what the source tree ships: the tool must make the very
// same files, so that a change to the drawing cannot leave a stale picture or
// icon behind; and the icons must be what a menu can show.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/PngFile.h"

namespace {

namespace fs = std::filesystem;

// Root of the source tree; every shipped file these tests check is read from under it.
const fs::path kSourceDir = SOURCE_DIR;

// Reads the file's bytes whole. A file that cannot be opened gives an empty string, so two missing
// files would compare equal; that is why the exists check comes first.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScratchFolder {
 public:
  // mkdtemp fills in the XXXXXX in place and creates the folder. If it fails, path_ stays empty,
  // and the fixture's SetUp asserts against that.
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "sketch-assets-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The tool's exit code, or -1 when it did not end normally.
int RunMakeAssets(const fs::path& pictureFolder, const fs::path& iconFolder) {
  // The child replaces itself with the tool and passes the two folders as its arguments. The child
  // exits with 127 only when execl fails.
  pid_t child = fork();
  if (child == 0) {
    execl(MAKE_ASSETS_PATH, MAKE_ASSETS_PATH, pictureFolder.c_str(), iconFolder.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  // A failed fork, a failed wait or a child killed by a signal each give -1, so a test that
  // expects 0 fails in every one of these cases.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;

  // Four bytes per pixel, rows packed. In a 2-wide picture, (1, 1) starts at (1 * 2 + 1) * 4 = 12.
  // The size_t cast keeps y * width from overflowing int.
  const unsigned char* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Read with libpng's own decoder; empty when the file is not a sound PNG.
Rgba ReadPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Rgba result;
  if (png_image_begin_read_from_file(&image, file.c_str())) {
    // Asking for RGBA after the header is read makes finish_read convert whatever layout is
    // stored. An RGB file therefore still gets an alpha byte of 255, which the PngFile test
    // checks.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed one after another in the buffer that PNG_IMAGE_SIZE
    // sized.
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
      result = {static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels)};
    }
  }
  png_image_free(&image);
  return result;
}

class MakeAssetsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.Path().empty());
    fs::create_directory(Pictures());
    fs::create_directory(Icons());
    // The tool runs afresh into empty folders for each test, so no earlier output can pass for
    // what it makes now.
    ASSERT_EQ(RunMakeAssets(Pictures(), Icons()), 0);
  }
  fs::path Pictures() const { return scratch_.Path() / "[]"; }
  fs::path Icons() const { return scratch_.Path() / "icons"; }

 private:
  ScratchFolder scratch_;
};

TEST_F(MakeAssetsTest, MakesExactlyTheShippedFiles) {
  const std::pair<fs::path, fs::path> made[] = {
      {Pictures() / "sketch5422493.jpg", kSourceDir / "[]" / "sketch5422493.jpg"},
      {Pictures() / "r1.wav", kSourceDir / "[]" / "r1.wav"},
      {Icons() / "48x48.png", kSourceDir / "data" / "icons" / "48x48.png"},
      {Icons() / "128x128.png", kSourceDir / "data" / "icons" / "128x128.png"},
      {Icons() / "192x192.png", kSourceDir / "data" / "icons" / "192x192.png"},
      {Icons() / "256x256.png", kSourceDir / "data" / "icons" / "256x256.png"},
      {Icons() / "512x512.png", kSourceDir / "data" / "icons" / "512x512.png"},
  };
  for (const auto& [fresh, shipped] : made) {
    ASSERT_TRUE(fs::exists(fresh)) << fresh << " was not made";
    EXPECT_TRUE(Contents(fresh) == Contents(shipped))
        << shipped << " is not what make_assets makes now: run make_assets again and ship its output";
  }
}

// A rounded square: clear in the corners, opaque and not blank in the middle.
TEST(ShippedIconTest, EachSizeIsARoundedSquareWithThePictureInIt) {
  // All four corners must be fully transparent. The band inset by size / 8 on each side (pixels 6
  // through 41 for size 48) must be fully opaque, and its brightest red or green value shows it is
  // not blank.
  for (int size : {48, 128, 192, 256, 512}) {
    SCOPED_TRACE(size);
    std::string name = std::to_string(size) + "x" + std::to_string(size) + ".png";
    Rgba icon = ReadPng(kSourceDir / "data" / "icons" / name);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
      EXPECT_EQ(icon.At(x, y)[3], 0) << "corner (" << x << ", " << y << ") is not clear";
    }
    int brightest = 0;
    for (int y = size / 8; y < size - size / 8; ++y) {
      for (int x = size / 8; x < size - size / 8; ++x) {
        ASSERT_EQ(icon.At(x, y)[3], 255) << "(" << x << ", " << y << ") is not opaque";
        brightest = std::max({brightest, static_cast<int>(icon.At(x, y)[0]), static_cast<int>(icon.At(x, y)[1])});
      }
    }
    // The moon is in every size.
    EXPECT_GE(brightest, 180);
  }
}

TEST(PngFileTest, RefusesPixelsThatDoNotFillThePictureAndFoldersThatDoNotExist) {
  ScratchFolder scratch;
  // Twelve bytes, exactly 2 × 2 × 3. The first call needs 3 × 2 × 3 = 18 bytes and the second 2 ×
  // 2 × 1 = 4, so neither matches. The third call writes into a folder that was never made.
  std::vector<unsigned char> twoByTwo(2 * 2 * 3, 128);
  EXPECT_THROW(png_file::WritePng(scratch.Path() / "short.png", 3, 2, 3, twoByTwo), std::invalid_argument);
  EXPECT_THROW(png_file::WritePng(scratch.Path() / "grey.png", 2, 2, 1, twoByTwo), std::invalid_argument);
  EXPECT_THROW(png_file::WritePng(scratch.Path() / "missing" / "a.png", 2, 2, 3, twoByTwo), std::runtime_error);

  png_file::WritePng(scratch.Path() / "rgb.png", 2, 2, 3, twoByTwo);
  Rgba read = ReadPng(scratch.Path() / "rgb.png");
  ASSERT_EQ(read.width, 2);
  EXPECT_EQ(read.At(1, 1)[0], 128);
  EXPECT_EQ(read.At(1, 1)[3], 255);
}

}  // namespace
