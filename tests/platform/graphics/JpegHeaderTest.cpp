// The header read from the first bytes of a file: the codec asks for more
// until those bytes decide the answer, then answers exactly as it does for the
// whole file, and never asks again.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "JpegFixtures.h"
#include "platform/graphics/JpegCodec.h"
#include "tests/JpegHeaderBytes.h"

namespace {

struct StartCase {
  std::string name;
  // The file, from a small picture's bytes.
  std::function<std::string(const std::string& jpeg)> file;
  // How many bytes decide the answer, from the file; 0: none short of the whole.
  std::function<std::size_t(const std::string& file)> decidedAt;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

std::size_t WholeHeader(const std::string& file) { return JpegHeaderOf(file).size(); }

const StartCase kStarts[] = {
    {"Baseline", [](const std::string& jpeg) { return jpeg; }, WholeHeader},
    // Segments the codec skips, longer together than the program's first read.
    {"CommentsPastTheFirstRead", [](const std::string& jpeg) { return WithCommentsOf(jpeg, 70000); }, WholeHeader},
    {"Png", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); },
     [](const std::string&) -> std::size_t { return 2; }},
    {"Zeros", [](const std::string&) { return std::string(4096, '\0'); },
     [](const std::string&) -> std::size_t { return 2; }},
    // Whatever followed might complete it: the start never decides.
    {"HeaderCutShort", [](const std::string& jpeg) { return jpeg.substr(0, 30); },
     [](const std::string&) -> std::size_t { return 0; }},
};

class JpegHeaderFromStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(JpegHeaderFromStartTest, AsksForMoreUntilDecidedThenAnswersAsForTheWholeFile) {
  ScratchDirectory scratch;
  WriteSourcePicture(scratch.Path("source.ppm"), 40, 24);
  const std::string file =
      GetParam().file(ReadBytes(Compress(scratch.Path("source.ppm"), scratch.Path("small.jpg"), "-quality 85")));
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  JpegHeader whole;
  const int wholeAnswer = ReadJpegHeader(bytes, file.size(), &whole);
  const std::size_t decidedAt = GetParam().decidedAt(file);

  for (std::size_t size = 1; size <= file.size(); ++size) {
    JpegHeader header;
    int answer = ReadJpegHeaderFromStart(bytes, size, &header);
    if (decidedAt == 0 || size < decidedAt) {
      ASSERT_EQ(answer, kJpegNeedsMoreBytes) << "from " << size << " bytes";
      continue;
    }
    ASSERT_EQ(answer, wholeAnswer) << "from " << size << " bytes";
    ASSERT_EQ(header.width, whole.width);
    ASSERT_EQ(header.height, whole.height);
    ASSERT_EQ(header.components, whole.components);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegHeaderFromStartTest, testing::ValuesIn(kStarts),
                         [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

}  // namespace
