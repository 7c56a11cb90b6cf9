// Self-voicing, heard through a stand-in speech server of the test's own: off
// at the start, switched on and off with V, each step's new text said while
// on and nothing while off; the error box read out when the voice comes on
// over it. Without a server, or with one that never answers, the piece runs
// on as without speech, and ends as quickly.

// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include <gtest/gtest.h>

#include <X11/X.h>
#include <X11/keysym.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "EndingLimit.h"
#include "ImageChecks.h"
#include "PaintedSketch.h"
#include "SketchFolder.h"
#include "SketchLayout.h"
#include "SketchSession.h"
#include "SpeechServer.h"
#include "Waiting.h"

namespace {

constexpr milliseconds kSpeechTimeout(5000);
constexpr milliseconds kStepTimeout(5000);
constexpr milliseconds kSettle(400);
constexpr milliseconds kExitTimeout(5000);

const std::string kSwitchedOn = "読み上げを始めます";
const std::string kSwitchedOff = "読み上げを終わります";
const std::string kStep1 = "あっちは温度がひくいよ";
const std::string kStep2 = "そんな薄着じゃさ";
// Appended below the text of step 49; its full-width space is said as it stands.
const std::string kStep50 = "さむいとか　おなかがすいたとかさみしいとかさ";
const std::string kMissingPicture = "ファイル []\\sketch5422493.jpg は開けません.";
// Of the first 50 steps, 25 show a new text; the blank and silent ones say nothing.
constexpr std::size_t kTextsUpToStep50 = 25;

std::vector<std::string> SpeechOptions(const SpeechServer& server) {
  return {"SPEECHD_ADDRESS=" + server.Address()};
}

// The piece on the test pattern, painted, speaking to a stand-in server.
class VoicedSketch {
 public:
  explicit VoicedSketch(SpeechServer::Mode mode)
      : server_(scratch_.ScratchPath("speechd.sock"), mode), sketch_(SpeechOptions(server_)) {
    if (sketch_.Ready()) window_ = sketch_.Session().MainWindow();
  }

  ::testing::AssertionResult Ready() const {
    if (!sketch_.Ready()) return ::testing::AssertionFailure() << sketch_.Problem();
    if (!window_) return ::testing::AssertionFailure() << "the window is gone";
    return ::testing::AssertionSuccess();
  }

  SpeechServer& Server() { return server_; }
  PaintedSketch& Sketch() { return sketch_; }
  SketchSession& Session() { return sketch_.Session(); }
  Window MainWindow() const { return window_->id; }

 private:
  SketchFolder scratch_;
  SpeechServer server_;
  PaintedSketch sketch_;
  std::optional<XClient::WindowInfo> window_;
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

RgbImage ShownTalk(SketchSession& session) {
  return session.CaptureClient(kTalkArea.x, kTalkArea.y, kTalkArea.width, kTalkArea.height);
}

// Types Enter and waits until the talk label shows something else.
::testing::AssertionResult StepByKey(SketchSession& session, Window window) {
  RgbImage before = ShownTalk(session);
  session.Input().TypeKey(window, XK_Return);
  if (WaitUntil([&] { return ShownTalk(session) != before; }, kStepTimeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the step did not show";
}

int LinesWith(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.substr(at, end - at).find(part) != std::string::npos) ++count;
  }
  return count;
}

TEST(SpeechTest, SaysEachStepsNewTextWhileSwitchedOnAndNothingElse) {
  VoicedSketch voiced(SpeechServer::Mode::Answering);
  ASSERT_TRUE(voiced.Ready());
  SpeechServer& server = voiced.Server();
  SketchSession& session = voiced.Session();
  const Window window = voiced.MainWindow();
  Pause(kSettle);
  EXPECT_EQ(server.Connections(), 0) << "the voice reached for the server before it was switched on";

  session.Input().TypeKey(window, XK_v);
  ASSERT_TRUE(WaitUntil([&] { return server.Said() == std::vector<std::string>{kSwitchedOn}; }, kSpeechTimeout))
      << "switching on was not said";
  EXPECT_TRUE(Has(server.Commands(), "SET SELF LANGUAGE ja")) << "the voice does not ask for Japanese";

  ASSERT_TRUE(StepByKey(session, window));
  ASSERT_TRUE(WaitUntil([&] { return server.Said().size() == 2; }, kSpeechTimeout)) << "step 1 was not said";
  EXPECT_EQ(server.Said().back(), kStep1);
  ASSERT_TRUE(StepByKey(session, window));
  ASSERT_TRUE(WaitUntil([&] { return server.Said().size() == 3; }, kSpeechTimeout)) << "step 2 was not said";
  EXPECT_EQ(server.Said().back(), kStep2) << "the appended text alone is said";

  for (int step = 3; step <= 50; ++step) session.Input().TypeKey(window, XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return server.Said().back() == kStep50; }, kSpeechTimeout)) << "step 50 was not said";
  Pause(kSettle);
  std::vector<std::string> said = server.Said();
  EXPECT_EQ(said.size(), 1 + kTextsUpToStep50) << "texts were said that no step showed, or steps said nothing";
  for (const std::string& text : said) {
    EXPECT_FALSE(text.empty() || text.find_first_of("\r\n") != std::string::npos) << "said: \"" << text << "\"";
  }

  session.Input().TypeKey(window, XK_v);
  ASSERT_TRUE(WaitUntil([&] { return server.Said().back() == kSwitchedOff; }, kSpeechTimeout))
      << "switching off was not said";
  const std::size_t saidWhenOff = server.Said().size();
  ASSERT_TRUE(StepByKey(session, window));
  Pause(kSettle);
  EXPECT_EQ(server.Said().size(), saidWhenOff) << "a step was said while the voice was off";
}

// The box appears at the start, before anyone could switch the voice on.
TEST(SpeechTest, ReadsTheOpenBoxWhenSwitchedOnOverIt) {
  SketchFolder folder;
  SpeechServer server(folder.ScratchPath("speechd.sock"), SpeechServer::Mode::Answering);
  SketchSession::Options options;
  options.environment = SpeechOptions(server);
  SketchSession session(folder, options);
  std::optional<XClient::WindowInfo> box = session.WaitForMessageBox();
  ASSERT_TRUE(box) << "no message box";
  Pause(kSettle);
  EXPECT_EQ(server.Connections(), 0) << "the box was said while the voice was off";

  session.Input().TypeKey(box->id, XK_v);
  const std::vector<std::string> expected{kSwitchedOn, kMissingPicture};
  EXPECT_TRUE(WaitUntil([&] { return server.Said() == expected; }, kSpeechTimeout))
      << server.Said().size() << " texts said";
  ASSERT_TRUE(session.MessageBox()) << "V closed the box";
  session.Input().TypeKey(box->id, XK_Return);
  ASSERT_TRUE(session.WaitForMainWindow()) << "the window did not open after the box";
  Pause(kSettle);
  EXPECT_EQ(server.Said(), expected) << "more was said than the box";
}

// A socket that nobody listens on refuses the connection.
void BindWithoutListening(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(descriptor);
}

struct NoServerCase {
  std::string name;
  bool socketRefuses;
};

void PrintTo(const NoServerCase& c, std::ostream* out) { *out << c.name; }

const NoServerCase kNoServers[] = {{"Missing", false}, {"Refusing", true}};

class NoSpeechServerTest : public testing::TestWithParam<NoServerCase> {};

// Switched on, off and on again, the voice says once that it stays silent
// and names the package; the steps and the end are as without speech.
TEST_P(NoSpeechServerTest, ThePieceRunsOnAndSaysSoOnce) {
  SketchFolder scratch;
  const std::filesystem::path socketPath = scratch.ScratchPath("speechd.sock");
  if (GetParam().socketRefuses) BindWithoutListening(socketPath);
  PaintedSketch sketch({"SPEECHD_ADDRESS=unix_socket:" + socketPath.string()});
  ASSERT_TRUE(sketch.Ready()) << sketch.Problem();
  SketchSession& session = sketch.Session();
  std::optional<XClient::WindowInfo> mainWindow = session.MainWindow();
  ASSERT_TRUE(mainWindow);
  const Window window = mainWindow->id;

  session.Input().TypeKey(window, XK_v);
  ASSERT_TRUE(WaitUntil([&] { return LinesWith(session.ErrorOutput(), "speech-dispatcher") == 1; }, kSpeechTimeout))
      << "standard error: " << session.ErrorOutput();
  EXPECT_TRUE(StepByKey(session, window));
  session.Input().TypeKey(window, XK_v);
  session.Input().TypeKey(window, XK_v);
  EXPECT_TRUE(StepByKey(session, window));
  Pause(kSettle);
  EXPECT_EQ(LinesWith(session.ErrorOutput(), "sketch:"), 1) << "standard error: " << session.ErrorOutput();

  session.X().SendDeleteWindow(window);
  std::optional<int> code = session.Program().WaitForExit(kExitTimeout);
  ASSERT_TRUE(code) << "the piece did not end";
  EXPECT_EQ(*code, 0) << "standard error: " << session.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Servers, NoSpeechServerTest, testing::ValuesIn(kNoServers),
                         [](const testing::TestParamInfo<NoServerCase>& info) { return info.param.name; });

// Switches the voice on, and waits until it has asked the silent server its
// first question, and so waits on it for good.
::testing::AssertionResult SwitchOnToWaitForGood(VoicedSketch& voiced) {
  voiced.Session().Input().TypeKey(voiced.MainWindow(), XK_v);
  auto asked = [&] {
    std::vector<std::string> commands = voiced.Server().Commands();
    return std::any_of(commands.begin(), commands.end(),
                       [](const std::string& c) { return c.find("CLIENT_NAME") != std::string::npos; });
  };
  if (WaitUntil(asked, kSpeechTimeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the voice never reached the server";
}

TEST(SpeechTest, AServerThatNeverAnswersIsReportedOnce) {
  VoicedSketch voiced(SpeechServer::Mode::Silent);
  ASSERT_TRUE(voiced.Ready());
  ASSERT_TRUE(SwitchOnToWaitForGood(voiced));
  SketchSession& session = voiced.Session();
  const Window window = voiced.MainWindow();

  // The silence is noticed when there is something more to say a while
  // later: a step every half second, for no more than a few dozen steps.
  constexpr int kTries = 20;
  constexpr milliseconds kBetweenSteps(500);
  bool reported = false;
  for (int step = 1; step <= kTries && !reported; ++step) {
    Pause(kBetweenSteps);
    session.Input().TypeKey(window, XK_Return);
    reported = WaitUntil([&] { return LinesWith(session.ErrorOutput(), reinterpret_cast<const char*>(u8"応答しません")) == 1; }, kBetweenSteps);
  }
  EXPECT_TRUE(reported) << "standard error: " << session.ErrorOutput();
  session.Input().TypeKey(window, XK_Return);
  Pause(kSettle);
  EXPECT_EQ(LinesWith(session.ErrorOutput(), "sketch:"), 1) << "standard error: " << session.ErrorOutput();
  EXPECT_TRUE(session.Program().Running());
}

enum class Ending { DeleteWindow, Terminate };

struct EndingCase {
  std::string name;
  Ending ending;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

const EndingCase kEndings[] = {{"WmDeleteWindow", Ending::DeleteWindow}, {"Sigterm", Ending::Terminate}};

class SpeechEndingTest : public testing::TestWithParam<EndingCase> {};

// The voice waits on the server for good; clicks and keys step at once all
// the same, and the end comes as quickly as ever.
TEST_P(SpeechEndingTest, AServerThatNeverAnswersHoldsNeitherTheStepsNorTheEnd) {
  VoicedSketch voiced(SpeechServer::Mode::Silent);
  ASSERT_TRUE(voiced.Ready());
  ASSERT_TRUE(SwitchOnToWaitForGood(voiced));
  SketchSession& session = voiced.Session();
  const Window window = voiced.MainWindow();

  session.ClickAt(kStarsCentreX, kStarsCentreY);
  EXPECT_TRUE(WaitUntil([&] { return !voiced.Sketch().Ink(kTalkFirstLine).empty(); }, kStepTimeout))
      << "the click did not step";
  EXPECT_TRUE(StepByKey(session, window));

  const auto asked = std::chrono::steady_clock::now();
  switch (GetParam().ending) {
    case Ending::DeleteWindow: session.X().SendDeleteWindow(window); break;
    case Ending::Terminate: session.Program().Signal(SIGTERM); break;
  }
  std::optional<int> code = session.Program().WaitForExit(kExitTimeout);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  ASSERT_TRUE(code) << "the piece did not end";
  EXPECT_EQ(*code, 0) << session.ErrorOutput();
  EXPECT_LT(seconds, kQuickEndingSeconds);
}

INSTANTIATE_TEST_SUITE_P(Endings, SpeechEndingTest, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

}  // namespace
