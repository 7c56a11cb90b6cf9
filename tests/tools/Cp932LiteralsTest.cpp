/*
 * Runs EscapeNarrowLiterals over short sources with a fixture encoder. Each rewrite case compares
 * the whole output, and each refusal case checks only the line that the LiteralError reports.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tools/Cp932Literals.h"

namespace {

// The few characters the cases use, with their code page 932 bytes.
std::optional<std::string> FixtureEncoder(std::string_view utf8) {
  // Any character outside this map gets nullopt, which the rewriter treats as having no code page
  // 932 form; the NotInTheCodePage case rests on that. std::less<> lets find take the string_view
  // directly.
  static const std::map<std::string, std::string, std::less<>> kBytes{
      {"あ", "\x82\xA0"}, {"表", "\x95\x5C"}, {"ｱ", "\xB1"}};
  auto it = kBytes.find(utf8);
  if (it == kBytes.end()) return std::nullopt;
  return it->second;
}

struct RewriteCase {
  const char* name;
  const char* source;
  const char* expected;
};

class RewriteTest : public testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteTest, HoldsNarrowLiteralsInCodePage932) {
  EXPECT_EQ(EscapeNarrowLiterals(GetParam().source, FixtureEncoder), GetParam().expected);
}

// Every encoded byte comes out as a three-digit octal escape, so a trail byte equal to a backslash
// and a digit right after the escape both stay what they were.
const RewriteCase kRewrites[] = {
    {"Plain", R"(auto s = "あ";)", R"(auto s = "\202\240";)"},
    {"TrailByteIsABackslash", R"("表a")", R"("\225\134a")"},
    {"DigitAfterEscape", R"("あ1")", R"("\202\2401")"},
    {"SingleByteKatakana", R"("ｱ")", R"("\261")"},
    {"Character", R"(c = 'あ';)", R"(c = '\202\240';)"},
    {"EscapedQuoteInside", R"("\"あ\"")", R"("\"\202\240\"")"},
    {"BackslashBeforeIt", R"("[]\\あ")", R"("[]\\\202\240")"},
    {"AsciiUntouched", R"(x = "a\tb" + 'c';)", R"(x = "a\tb" + 'c';)"},
    {"WideAndUnicodeLiteralsStay", R"(u8"あ" L"あ" u"あ" U"あ" u8'a')", R"(u8"あ" L"あ" u"あ" U"あ" u8'a')"},
    {"RawUnicodeLiteralStays", R"(u8R"x(あ")x")", R"(u8R"x(あ")x")"},
    {"LineComment", "// \"あ\n\"あ\"", "// \"あ\n\"\\202\\240\""},
    {"BlockComment", "/* 'あ */ 'あ'", "/* 'あ */ '\\202\\240'"},
    {"DigitSeparatorIsNoQuote", R"(1'000 + 'あ')", R"(1'000 + '\202\240')"},
    {"HexFloatExponent", R"(0x1p-3 + 'あ')", R"(0x1p-3 + '\202\240')"},
    {"IdentifierEndingInR", R"(FOUR("あ"))", R"(FOUR("\202\240"))"},
};
// Each case's name becomes the test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cp932Literals, RewriteTest, testing::ValuesIn(kRewrites),
                         [](const testing::TestParamInfo<RewriteCase>& info) { return info.param.name; });

struct FailureCase {
  const char* name;
  const char* source;
  int line;
};

class RefusalTest : public testing::TestWithParam<FailureCase> {};

TEST_P(RefusalTest, NamesTheLine) {
  try {
    EscapeNarrowLiterals(GetParam().source, FixtureEncoder);
    FAIL() << "no error";
  } catch (const LiteralError& error) {
    EXPECT_EQ(error.Line(), GetParam().line);
  }
}

const FailureCase kRefusals[] = {
    {"Unterminated", "ok\n\"あ\n\"", 2},
    {"NotInTheCodePage", "\n\n\"€\"", 3},
    {"MalformedUtf8", "\"\xE3\x81\"", 1},
    {"NarrowRawLiteral", "R\"(あ)\"", 1},
    {"UnterminatedRaw", "R\"x(a)\"", 1},
};
INSTANTIATE_TEST_SUITE_P(Cp932Literals, RefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
