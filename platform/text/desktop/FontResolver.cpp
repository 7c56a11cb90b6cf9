#include "platform/text/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/system/Errors.h"

namespace {

// Proportional Japanese gothic faces that stand in for "ＭＳ Ｐゴシック", the face
// every label asks for, best first. The program asks for no other face.
constexpr std::initializer_list<const char*> kJapaneseGothicFamilies = {
    "IPAPGothic",       "VL PGothic",         "TakaoPGothic",
    "Noto Sans CJK JP", "Source Han Sans JP", "IPAexGothic"};

// Hiragana, katakana, a common kanji and the full-width punctuation of the title
// line: a face without any of them cannot show the program's texts.
constexpr std::initializer_list<FcChar32> kJapaneseSamples = {0x3042, 0x30A2, 0x6E29,
                                                              0xFF1A, 0xFF1B, 0xFF49};

bool CoversJapanese(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (FcChar32 sample : kJapaneseSamples) {
    if (!FcCharSetHasChar(chars, sample)) return false;
  }
  return true;
}

bool IsProportional(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
  return spacing == FC_PROPORTIONAL;
}

bool IsFamily(FcPattern* font, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
      return true;
    }
  }
  return false;
}

std::optional<FontFile> FileOf(FcPattern* font) {
  FcChar8* path = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return FontFile{reinterpret_cast<const char*>(path), index};
}

// The first font of the ranked set that passes the test and names a file.
template <typename Test>
std::optional<FontFile> FirstFile(const FcFontSet& ranked, Test test) {
  for (int i = 0; i < ranked.nfont; ++i) {
    if (!test(ranked.fonts[i])) continue;
    if (auto file = FileOf(ranked.fonts[i])) return file;
  }
  return std::nullopt;
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

const FcChar8* Utf8(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// The requested family first, then the Japanese stand-ins, then any sans face,
// each with the aliases the configuration adds.
PatternPtr RequestPattern(FcConfig* config, const std::string& family, bool needsJapanese) {
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, Utf8(family.c_str()));
  if (needsJapanese) {
    for (const char* standIn : kJapaneseGothicFamilies) {
      FcPatternAddString(pattern.get(), FC_FAMILY, Utf8(standIn));
    }
    FcPatternAddString(pattern.get(), FC_LANG, Utf8("ja"));
  }
  FcPatternAddString(pattern.get(), FC_FAMILY, Utf8("sans-serif"));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  return pattern;
}

// The desktop's ordinary sans-serif face, as its configuration names it.
std::optional<FontFile> SansSerifFile(FcConfig* config) {
  PatternPtr request = RequestPattern(config, "sans-serif", false);
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config, request.get(), &result));
  if (!match) return std::nullopt;
  return FileOf(match.get());
}

EOutOfResources NoFontInstalled() { return EOutOfResources("フォントがひとつもインストールされていません"); }

void ReportNoJapaneseFont() {
  // A u8 literal stays UTF-8, as standard error takes it.
  std::cerr << reinterpret_cast<const char*>(
                   u8"sketch: 日本語のフォントが見つからないため、文字は空の四角になります。"
                   u8"IPA P ゴシック (Debian の fonts-ipafont-gothic) などをインストールすると直ります")
            << std::endl;
}

}  // namespace

struct FontResolver::Fonts {
  explicit Fonts(FcConfig* fontconfig) : config(fontconfig) {}
  ~Fonts() { FcConfigDestroy(config); }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  FcConfig* config;
};

FontResolver& FontResolver::Instance() {
  static FontResolver resolver(std::make_unique<Fonts>(FcInitLoadConfigAndFonts()));
  return resolver;
}

FontResolver::FontResolver(const std::string& fontDirectory)
    : FontResolver(std::make_unique<Fonts>(FcConfigCreate())) {
  FcConfigAppFontAddDir(fonts_->config, Utf8(fontDirectory.c_str()));
}

FontResolver::FontResolver(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}

FontResolver::~FontResolver() = default;

// A Japanese request takes the face asked for if it really has Japanese glyphs,
// else the best proportional face that has them, else any face that has them;
// failing all, the desktop's sans-serif face, with a word on standard error on
// how to mend it. Other character sets take the best match.
FontFile FontResolver::Lookup(const std::string& family, bool needsJapanese) const {
  FcConfig* config = fonts_->config;
  PatternPtr request = RequestPattern(config, family, needsJapanese);
  FcResult result = FcResultNoMatch;
  FontSetPtr ranked(FcFontSort(config, request.get(), FcFalse, nullptr, &result));
  if (!ranked || ranked->nfont == 0) throw NoFontInstalled();
  std::optional<FontFile> file;
  if (needsJapanese) {
    file =
        FirstFile(*ranked, [&](FcPattern* f) { return CoversJapanese(f) && IsFamily(f, family); });
    if (!file)
      file =
          FirstFile(*ranked, [](FcPattern* f) { return CoversJapanese(f) && IsProportional(f); });
    if (!file) file = FirstFile(*ranked, CoversJapanese);
    if (!file) {
      ReportNoJapaneseFont();
      file = SansSerifFile(config);
    }
  }
  if (!file) file = FirstFile(*ranked, [](FcPattern*) { return true; });
  if (!file) throw NoFontInstalled();
  return *file;
}
