/*
 * Tests TPicture's choice of graphic class by file extension, its forwarding of the visible limit,
 * and its keeping of the old graphic when a load fails. RecordingGraphic is registered as a format
 * factory so that the choice can be checked without decoding. The JPEG tests register TJPEGImage
 * and load files made by the fixtures. Registrations are static, so TearDown clears them to keep
 * one test's formats out of the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JpegFixtures.h"
#include "platform/graphics/TJPEGImage.h"
#include "platform/graphics/TPicture.h"
#include "platform/system/Errors.h"

namespace {

// Remembers what the container asked of it, instead of reading a file.
class RecordingGraphic : public TGraphic {
 public:
  // Static so the test can read them through the class, without reaching the instance TPicture
  // holds.
  static inline std::vector<std::string> loadedNames;
  static inline TSize limitAtLoad;

  static std::unique_ptr<TGraphic> Create() { return std::make_unique<RecordingGraphic>(); }

  void LoadFromFile(const std::string& fileName) override {
    loadedNames.push_back(fileName);
    // Recording the limit at load time shows that it was passed on before LoadFromFile.
    limitAtLoad = limit_;
  }
  // A fixed 7 by 5 size lets the tests check that TPicture reports its graphic's size.
  int Width() const override { return 7; }
  int Height() const override { return 5; }
  void SetVisibleLimit(TSize limit) override { limit_ = limit; }
  void Draw(TCanvas&, int, int) override {}

 private:
  TSize limit_;
};

class PictureTest : public ::testing::Test {
 protected:
  void TearDown() override { TPicture::UnregisterFileFormats(); }
};

// Returns "" when the load succeeded, otherwise the exception's class name and message.
std::string LoadFailure(TPicture& picture, const std::string& fileName) {
  try {
    picture.LoadFromFile(fileName);
  } catch (const Exception& e) {
    return e.ClassName() + ": " + e.Message();
  }
  return "";
}

TEST_F(PictureTest, TheExtensionAfterTheLastDotChoosesTheGraphicClass) {
  TPicture::RegisterFileFormat("jpeg", &RecordingGraphic::Create);
  TPicture::RegisterFileFormat("jpg", &RecordingGraphic::Create);
  struct Case {
    std::string fileName;
    bool chosen;
  };
  // The extension is taken after the last dot and matched case-insensitively. A dot before a path
  // separator, text after a colon, no dot, or a trailing dot all select no class.
  std::vector<Case> cases = {
      {"a.jpg", true},         {"A.JPEG", true},         {"a.b.jpg", true},       {"[]\\sketch.Jpg", true},
      {"x.bmp", false},        {"dir.jpg\\file", false}, {"dir.jpg/file", false}, {"c.jpg:stream", false},
      {"noext", false},        {"trailing.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    // loadedNames is static, so it is cleared before each case.
    RecordingGraphic::loadedNames.clear();
    TPicture picture;
    std::string failure = LoadFailure(picture, c.fileName);
    if (c.chosen) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(RecordingGraphic::loadedNames, std::vector<std::string>{c.fileName});
      EXPECT_FALSE(picture.Empty());
    } else {
      EXPECT_EQ(failure, "EInvalidGraphic: ファイル " + c.fileName + " は不明なピクチャ形式です");
      EXPECT_TRUE(RecordingGraphic::loadedNames.empty());
      EXPECT_TRUE(picture.Empty());
    }
  }
}

TEST_F(PictureTest, TheVisibleLimitReachesGraphicsLoadedLater) {
  TPicture::RegisterFileFormat("jpg", &RecordingGraphic::Create);
  TPicture picture;
  // The limit is set while no graphic exists yet.
  picture.SetVisibleLimit({321, 321});
  picture.LoadFromFile("a.jpg");
  EXPECT_EQ(RecordingGraphic::limitAtLoad, (TSize{321, 321}));
  EXPECT_EQ(picture.Width(), 7);
  EXPECT_EQ(picture.Height(), 5);
}

TEST_F(PictureTest, OnlyASuccessfulLoadReplacesTheGraphicAndReportsAChange) {
  TPicture::RegisterFileFormat("jpg", &TJPEGImage::Create);
  ScratchDirectory scratch;
  WriteSourcePicture(scratch.Path("source.ppm"), 40, 30);
  std::string good = Compress(scratch.Path("source.ppm"), scratch.Path("good.jpg"), "").string();
  // GIF bytes under a .jpg name, so TJPEGImage is chosen and its decode fails.
  WriteBytes(scratch.Path("bad.jpg"), "GIF89a");
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&changes] { ++changes; };
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(picture.Width(), 0);

  picture.LoadFromFile(good);
  ASSERT_EQ(changes, 1);
  TGraphic* held = picture.Graphic();

  // A decode failure, an open failure and an unknown extension each leave the graphic and the
  // change count untouched.
  EXPECT_EQ(LoadFailure(picture, scratch.Path("bad.jpg").string()), "EJPEG: JPEG エラー #52");
  EXPECT_EQ(LoadFailure(picture, scratch.Path("none.jpg").string()).substr(0, 11), "EFOpenError");
  EXPECT_EQ(LoadFailure(picture, scratch.Path("good.png").string()).substr(0, 15), "EInvalidGraphic");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picture.Graphic(), held);
  EXPECT_EQ(picture.Width(), 40);
  EXPECT_EQ(picture.Height(), 30);
}

TEST_F(PictureTest, TheShippedPictureLoadsByItsOwnNameAndDecodes) {
  TPicture::RegisterFileFormat("jpg", &TJPEGImage::Create);
  ChangedDirectory root(SKETCH_SOURCE_DIR);
  TPicture picture;
  picture.SetVisibleLimit({321, 321});
  picture.LoadFromFile("[]\\sketch5422493.jpg");
  EXPECT_EQ(picture.Width(), 321);
  EXPECT_EQ(picture.Height(), 321);
  // 337 is 321 plus an 8-pixel margin on each side, so drawing at (8, 8) fits exactly.
  SurfaceCanvas window(337, 337);
  picture.Draw(window.Canvas(), 8, 8);
}

TEST_F(PictureTest, AnEmptyPictureDrawsNothing) {
  TPicture picture;
  SurfaceCanvas canvas(10, 10);
  canvas.Fill(9, 9, 9);
  picture.Draw(canvas.Canvas(), 0, 0);
  EXPECT_EQ(canvas.At(5, 5), (std::array<std::uint8_t, 3>{9, 9, 9}));
}

}  // namespace
