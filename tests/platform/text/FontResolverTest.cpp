/*
 * Checks that FontResolver maps a face name and charset to a font file, and opens each resolved
 * file separately through SDL_ttf to check its family, fixed width and coverage of the labels'
 * Japanese glyphs. The parameterised cases use the installed system fonts and expect Shift-JIS
 * requests that cannot be met as asked to fall back to IPAPGothic. The fixture cases give a
 * resolver its own temporary directory holding chosen copies of fonts. That makes the fallback
 * order, the failure with no fonts at all, and the reuse of a stored result observable. The
 * fixture copies fonts from fixed system paths, so those files must exist.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/system/Errors.h"
#include "platform/text/FontResolver.h"
#include "platform/text/TFont.h"

namespace {

namespace fs = std::filesystem;

// Used only by the Latin case, which asks for a face without Japanese requirements.
constexpr std::uint8_t ANSI_CHARSET = 0;

const fs::path kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const fs::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Opens the resolved file on its own, so the checks do not rest on fontconfig.
class OpenedFace {
 public:
  // Opens the face at file.index inside the file, at point size 12; if opening fails, font_ stays
  // null, which IsOpen reports.
  explicit OpenedFace(const FontFile& file) {
    TTF_Init();
    font_ = TTF_OpenFontIndex(file.path.c_str(), 12, file.index);
  }
  ~OpenedFace() {
    if (font_ != nullptr) TTF_CloseFont(font_);
    TTF_Quit();
  }
  OpenedFace(const OpenedFace&) = delete;
  OpenedFace& operator=(const OpenedFace&) = delete;

  bool IsOpen() const { return font_ != nullptr; }
  // Family and IsFixedWidth dereference font_, so they are called only after IsOpen has been
  // asserted.
  std::string Family() const { return TTF_FontFaceFamilyName(font_); }
  bool IsFixedWidth() const { return TTF_FontFaceIsFixedWidth(font_) != 0; }
  // Fails at the first missing code point; the set mixes hiragana, katakana, a kanji and
  // full-width punctuation and a full-width letter taken from the labels' texts.
  bool CoversJapanese() const {
    for (Uint32 c : {U'あ', U'ア', U'温', U'：', U'；', U'ｉ'}) {
      if (!TTF_GlyphIsProvided32(font_, c)) return false;
    }
    return true;
  }

 private:
  TTF_Font* font_ = nullptr;
};

struct FaceRequest {
  const char* Case;
  const char* Name;  // code page 932
  std::uint8_t Charset;
  const char* ExpectedFamily;
};

void PrintTo(const FaceRequest& request, std::ostream* out) { *out << request.Case; }

class SystemFaces : public testing::TestWithParam<FaceRequest> {};

TEST_P(SystemFaces, ResolveToTheFaceThatCanShowTheirTexts) {
  const FaceRequest& request = GetParam();
  OpenedFace face(FontResolver::Instance().Resolve(request.Name, request.Charset));
  ASSERT_TRUE(face.IsOpen());
  EXPECT_EQ(face.Family(), request.ExpectedFamily);
  // Whatever family comes back, a Shift-JIS request must also yield a face that has the Japanese
  // glyphs.
  if (request.Charset == SHIFTJIS_CHARSET) {
    EXPECT_TRUE(face.CoversJapanese());
  }
}

INSTANTIATE_TEST_SUITE_P(
    FontResolver, SystemFaces,
    testing::Values(
        // The labels' face: a proportional gothic, not fontconfig's own pick IPAGothic.
        FaceRequest{"label face", "ＭＳ Ｐゴシック", SHIFTJIS_CHARSET, "IPAPGothic"},
        FaceRequest{"label face with the default charset", "ＭＳ Ｐゴシック", DEFAULT_CHARSET,
                    "IPAPGothic"},
        FaceRequest{"unknown face", "No Such Face", SHIFTJIS_CHARSET, "IPAPGothic"},
        // Installed, but without Japanese glyphs: substituted.
        FaceRequest{"face without Japanese", "DejaVu Sans", SHIFTJIS_CHARSET, "IPAPGothic"},
        // Installed and able: taken as asked for, monospaced or not.
        FaceRequest{"monospaced Japanese face", "IPAGothic", SHIFTJIS_CHARSET, "IPAGothic"},
        FaceRequest{"Latin face", "DejaVu Sans", ANSI_CHARSET, "DejaVu Sans"}));

TEST(FontResolver, TheLabelFaceIsProportional) {
  OpenedFace face(FontResolver::Instance().Resolve("ＭＳ Ｐゴシック", SHIFTJIS_CHARSET));
  ASSERT_TRUE(face.IsOpen());
  EXPECT_FALSE(face.IsFixedWidth());
}

// A directory of chosen fonts, so the fallbacks can be seen.
class FontDirectory : public testing::Test {
 protected:
  void SetUp() override {
    // The directory is named after the running test so tests do not share one, and it is emptied
    // first in case an earlier run left files behind.
    directory_ =
        fs::temp_directory_path() /
        ("fonts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  // Returns the copy's path, which the tests compare with the path the resolver reports.
  fs::path Add(const fs::path& font) {
    fs::path copy = directory_ / font.filename();
    fs::copy_file(font, copy);
    return copy;
  }

  fs::path directory_;
};

// Neither font is a proportional Japanese face, so the resolver has to rank Japanese coverage
// above proportional spacing.
TEST_F(FontDirectory, AMonospacedJapaneseFaceBeatsAProportionalFaceWithoutJapanese) {
  Add(kDejaVuSans);
  fs::path ipaGothic = Add(kIpaGothic);
  FontResolver resolver(directory_.string());
  EXPECT_EQ(resolver.Resolve("ＭＳ Ｐゴシック", SHIFTJIS_CHARSET).path, ipaGothic.string());
}

TEST_F(FontDirectory, WithoutAnyJapaneseFaceSomeFaceIsStillTaken) {
  fs::path dejaVu = Add(kDejaVuSans);
  FontResolver resolver(directory_.string());
  EXPECT_EQ(resolver.Resolve("ＭＳ Ｐゴシック", SHIFTJIS_CHARSET).path, dejaVu.string());
}

TEST_F(FontDirectory, WithoutAnyFontTheRequestFails) {
  FontResolver resolver(directory_.string());
  EXPECT_THROW(resolver.Resolve("ＭＳ Ｐゴシック", SHIFTJIS_CHARSET), EOutOfResources);
}

// Compares addresses, so the second call must return a reference to the same stored FontFile and
// not a new result.
TEST_F(FontDirectory, ARequestIsResolvedOnlyOnce) {
  Add(kIpaGothic);
  FontResolver resolver(directory_.string());
  const FontFile& first = resolver.Resolve("ＭＳ Ｐゴシック", SHIFTJIS_CHARSET);
  EXPECT_EQ(&resolver.Resolve("ＭＳ Ｐゴシック", SHIFTJIS_CHARSET), &first);
}

}  // namespace
