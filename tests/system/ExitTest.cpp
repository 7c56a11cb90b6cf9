// Every normal end of the program exits with code 0: the window closed as a
// window manager closes it, and the session ending by SIGTERM, SIGINT, SIGHUP
// or the X server going away.

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include "SketchFolder.h"
#include "SketchSession.h"
#include "TestPattern.h"
#include "Waiting.h"

namespace {

constexpr milliseconds kExitTimeout(5000);

enum class Ending { DeleteWindow, Terminate, Interrupt, HangUp, DisplayGone };

struct EndingCase {
  std::string name;
  Ending ending;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

const EndingCase kEndings[] = {
    {"WmDeleteWindow", Ending::DeleteWindow},
    {"Sigterm", Ending::Terminate},
    {"Sigint", Ending::Interrupt},
    {"Sighup", Ending::HangUp},
    {"XServerEnds", Ending::DisplayGone},
};

class ExitTest : public testing::TestWithParam<EndingCase> {};

TEST_P(ExitTest, EndsWithCodeZero) {
  SketchFolder folder;
  folder.WritePicture(MakeTestPattern(321, 321), {});
  SketchSession sketch(folder);
  std::optional<XClient::WindowInfo> window = sketch.WaitForMainWindow();
  ASSERT_TRUE(window);

  switch (GetParam().ending) {
    case Ending::DeleteWindow: sketch.X().SendDeleteWindow(window->id); break;
    case Ending::Terminate: sketch.Program().Signal(SIGTERM); break;
    case Ending::Interrupt: sketch.Program().Signal(SIGINT); break;
    case Ending::HangUp: sketch.Program().Signal(SIGHUP); break;
    case Ending::DisplayGone: sketch.EndDisplay(); break;
  }
  std::optional<int> code = sketch.Program().WaitForExit(kExitTimeout);
  ASSERT_TRUE(code) << "the program did not end";
  EXPECT_EQ(*code, 0) << "standard error: " << sketch.ErrorOutput();
  if (GetParam().ending == Ending::DisplayGone) {
    EXPECT_NE(sketch.ErrorOutput().find(reinterpret_cast<const char*>(u8"ディスプレイとの接続が切れました")), std::string::npos) << sketch.ErrorOutput();
  } else {
    EXPECT_EQ(sketch.ErrorOutput(), "");
  }
}

// A close races SDL's own wake-ups of the closing window; a busy core beside
// the program widens the race. No X error may turn a close into a failure.
TEST(ExitRaceTest, ThirtyClosesInARowWithABusyCoreAllEndWithCodeZero) {
  std::atomic<bool> spinning{true};
  std::thread busy([&] {
    while (spinning.load(std::memory_order_relaxed)) {
    }
  });
  SketchFolder folder;
  folder.WritePicture(MakeTestPattern(321, 321), {});
  for (int close = 1; close <= 30; ++close) {
    SCOPED_TRACE("close " + std::to_string(close));
    SketchSession sketch(folder);
    std::optional<XClient::WindowInfo> window = sketch.WaitForMainWindow();
    ASSERT_TRUE(window);
    sketch.X().SendDeleteWindow(window->id);
    std::optional<int> code = sketch.Program().WaitForExit(kExitTimeout);
    ASSERT_TRUE(code) << "the program did not end";
    EXPECT_EQ(*code, 0) << "standard error: " << sketch.ErrorOutput();
  }
  spinning = false;
  busy.join();
}

INSTANTIATE_TEST_SUITE_P(Endings, ExitTest, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

}  // namespace
