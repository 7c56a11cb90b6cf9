#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/gui/SpokenText.h"

namespace {

// What is said is UTF-8; the captions here are code page 932, as every
// narrow literal of the piece is.
std::string Utf8(std::u8string_view text) { return {reinterpret_cast<const char*>(text.data()), text.size()}; }

struct SpokenCase {
  const char* name;
  std::string before;
  std::string after;
  std::string said;
};

void PrintTo(const SpokenCase& c, std::ostream* os) { *os << c.name; }

class Said : public testing::TestWithParam<SpokenCase> {};

// What a label that changes its caption from `before` to `after` says.
TEST_P(Said, IsWhatTheNewCaptionBrings) {
  EXPECT_EQ(SpokenText(NewPart(GetParam().before, GetParam().after)), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, Said,
    testing::Values(
        SpokenCase{"FirstText", "", "あっちは温度がひくいよ", Utf8(u8"あっちは温度がひくいよ")},
        SpokenCase{"ReplacedText", "あっちは温度がひくいよ", "さむくない？", Utf8(u8"さむくない？")},
        SpokenCase{"AddedBelow", "あっちは温度がひくいよ", "あっちは温度がひくいよ\r\n\r\n\r\nそんな薄着じゃさ",
                   Utf8(u8"そんな薄着じゃさ")},
        SpokenCase{"Blanked", "あっちは温度がひくいよ", " ", ""},
        SpokenCase{"ShorterText", "ねえ、あのさ", "ねえ", Utf8(u8"ねえ")},
        // Line breaks inside a text are a pause, however many in a row.
        SpokenCase{"LinesOfOneText", "ねえ", "ねえ\r\n\r\n\r\nそれからね\r\n\r\nさむい夜は",
                   Utf8(u8"それからね。さむい夜は")},
        SpokenCase{"LineEndingInAFullStop", "", "終わりです。\r\nまたね", Utf8(u8"終わりです。またね")},
        SpokenCase{"LoneLineFeeds", "", "一行目\n二行目", Utf8(u8"一行目。二行目")},
        // Blanks at the ends say nothing; those inside are kept.
        SpokenCase{"BlanksAtTheEnds", "", "\u3000 さむいとか\u3000おなかがすいた \u3000",
                   Utf8(u8"さむいとか\u3000おなかがすいた")},
        SpokenCase{"OnlyBlanks", "ねえ", " \u3000\r\n ", ""}),
    [](const testing::TestParamInfo<SpokenCase>& info) { return std::string(info.param.name); });

}  // namespace
