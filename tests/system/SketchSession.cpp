/*
 * Starts a private Xvfb display with a test connection and input on it, optionally a window
 * manager and an XSETTINGS manager, and then launches the program with a composed environment. The
 * later helpers find the main window once and add its position to every client coordinate they are
 * given. Members are built in declaration order, so x_ needs xvfb_ and input_ needs x_. The
 * program is started last and stopped first.
 */
#include "SketchSession.h"

#include <X11/X.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "SketchLayout.h"
#include "TestEnvironment.h"
#include "Waiting.h"

namespace {

constexpr milliseconds kWindowTimeout(8000);
constexpr milliseconds kWindowManagerTimeout(8000);

// Gives the text before the first '=', e.g. "DISPLAY=:1" gives "DISPLAY"; an entry without '=' is
// all name, since substr takes everything when find returns npos.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// Later entries replace earlier ones of the same name.
void Put(std::vector<std::string>& environment, const std::string& entry) {
  // Removes every earlier entry of the same name, including duplicates inherited from the parent,
  // so afterwards the name appears exactly once.
  std::erase_if(environment, [&](const std::string& e) { return NameOf(e) == NameOf(entry); });
  environment.push_back(entry);
}

}  // namespace

SketchSession::SketchSession(const SketchFolder& folder, const Options& options)
    : errorFile_(folder.ScratchPath("stderr.txt")),
      settingsFile_(folder.ScratchPath("xsettingsd.conf")),
      xvfb_(std::make_unique<XvfbServer>(options.dotsPerInch)),
      x_(std::make_unique<XClient>(xvfb_->DisplayName())),
      input_(std::make_unique<XInput>(x_->Connection())) {
  // The window manager comes up before the program maps its window; if it never frames windows,
  // the throw ends construction and the members already built are destroyed.
  if (UnderWindowManager()) StartWindowManager();
  if (options.desktopSettings) StartSettingsManager(*options.desktopSettings);
  // The test's own entries are put last, so they replace the defaults; e.g. a SPEECHD_ADDRESS
  // passed by a test replaces the unserved socket.
  std::vector<std::string> environment = InheritedEnvironment();
  Put(environment, "DISPLAY=" + xvfb_->DisplayName());
  Put(environment, "SDL_AUDIODRIVER=dummy");
  // No speech server, and none that libspeechd could start: a test that
  // wants one runs its own.
  Put(environment, "SPEECHD_ADDRESS=unix_socket:" + folder.ScratchPath("no-speechd.sock").string());
  Put(environment, "SPEECHD_CMD=" + folder.ScratchPath("no-speech-dispatcher").string());
  for (const std::string& entry : options.environment) Put(environment, entry);
  ChildProcess::Options program;
  // The launcher's words come first and the program's path last, as its final argument.
  program.arguments = options.launcher;
  program.arguments.push_back(SketchPath());
  program.environment = environment;
  program.workingDirectory = folder.Root();
  program.outputFile = folder.ScratchPath("stdout.txt");
  program.errorFile = errorFile_;
  program_ = std::make_unique<ChildProcess>(program);
}

// The program goes before the window manager and the X server.
SketchSession::~SketchSession() { program_.reset(); }

void SketchSession::StartWindowManager() {
  ChildProcess::Options options;
  options.arguments = {OpenboxPath()};
  options.environment = InheritedEnvironment();
  Put(options.environment, "DISPLAY=" + xvfb_->DisplayName());
  windowManager_ = std::make_unique<ChildProcess>(options);
  // Throws instead of going on, because the client offsets would be wrong if windows were left
  // unframed.
  if (!x_->WindowManagerFramesWindows(kWindowManagerTimeout)) {
    throw std::runtime_error("the window manager does not frame windows");
  }
}

void SketchSession::StartSettingsManager(const std::string& settings) {
  // The old manager is destroyed before the new one is made, because both would use the same
  // display and settings file.
  settingsManager_.reset();
  settingsManager_ = std::make_unique<XSettingsManager>(xvfb_->DisplayName(), settingsFile_, settings);
}

std::string SketchSession::ErrorOutput() const {
  // A missing or unreadable file gives an empty string.
  std::ifstream in(errorFile_);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SketchSession::IsMainWindow(const XClient::WindowInfo& window) {
  // Both the class name and the frame's corner at (241, 145) must match.
  return window.className == "TForm1" && window.frameX == kWindowLeft && window.frameY == kWindowTop;
}

bool SketchSession::IsMessageBox(const XClient::WindowInfo& window) { return window.className == "TMessageForm"; }

std::optional<XClient::WindowInfo> SketchSession::FindWindow(bool (*matches)(const XClient::WindowInfo&)) {
  for (const XClient::WindowInfo& window : x_->TopLevelWindows()) {
    // Unmapped windows are skipped; the first match in TopLevelWindows order wins.
    if (window.viewable && matches(window)) return window;
  }
  return std::nullopt;
}

std::vector<XClient::WindowChange> SketchSession::ProgramWindowChanges() {
  std::vector<XClient::WindowChange> changes;
  for (const XClient::WindowChange& change : x_->ChangeHistory()) {
    // Only the class is matched here, not the place, so changes made before the window reaches its
    // place are kept too.
    if (change.window.className == "TForm1" || IsMessageBox(change.window)) changes.push_back(change);
  }
  return changes;
}

std::optional<XClient::WindowInfo> SketchSession::MainWindow() {
  std::optional<XClient::WindowInfo> window = FindWindow(IsMainWindow);
  // Only the first sighting is cached; later calls still search afresh.
  if (window && !mainWindow_) mainWindow_ = window;
  return window;
}

// The window never moves, so its place is looked up once.
const XClient::WindowInfo* SketchSession::KnownMainWindow() {
  if (!mainWindow_) MainWindow();
  return mainWindow_ ? &*mainWindow_ : nullptr;
}

int SketchSession::ClientLeft() {
  const XClient::WindowInfo* window = KnownMainWindow();
  // Falls back to the fixed place 241 until the window has been found.
  return window ? window->x : kWindowLeft;
}

int SketchSession::ClientTop() {
  const XClient::WindowInfo* window = KnownMainWindow();
  return window ? window->y : kWindowTop;
}
std::optional<XClient::WindowInfo> SketchSession::MessageBox() { return FindWindow(IsMessageBox); }

std::optional<XClient::WindowInfo> SketchSession::WaitForMainWindow() {
  std::optional<XClient::WindowInfo> window;
  // A timeout is not reported here: the window simply stays empty.
  WaitUntil([&] { return (window = MainWindow()).has_value(); }, kWindowTimeout);
  return window;
}

std::optional<XClient::WindowInfo> SketchSession::WaitForMessageBox() {
  std::optional<XClient::WindowInfo> window;
  WaitUntil([&] { return (window = MessageBox()).has_value(); }, kWindowTimeout);
  return window;
}

RgbImage SketchSession::CaptureClient() { return CaptureClient(0, 0, kClientSize, kClientSize); }

RgbImage SketchSession::CaptureClient(int x, int y, int width, int height) {
  // E.g. the talk area (32, 64, 297, 100) with the client at (241, 145) is taken from the screen
  // at (273, 209).
  return x_->Capture(ClientLeft() + x, ClientTop() + y, width, height);
}

void SketchSession::MoveTo(int x, int y) { input_->MoveTo(ClientLeft() + x, ClientTop() + y); }

void SketchSession::MoveThrough(const std::vector<std::pair<int, int>>& points) {
  std::vector<std::pair<int, int>> onScreen;
  // All points are translated first, so the whole path goes out in one call.
  for (auto [x, y] : points) onScreen.emplace_back(ClientLeft() + x, ClientTop() + y);
  input_->MoveThrough(onScreen);
}

void SketchSession::CoverAndUncoverClient() {
  x_->CoverAndUncover(ClientLeft(), ClientTop(), kClientSize, kClientSize);
}

void SketchSession::ClickAt(int x, int y) {
  MoveTo(x, y);
  input_->Click(Button1);
}

// The test's own connection goes first, or its loss would end the test.
void SketchSession::EndDisplay() {
  // input_ uses x_'s connection, so it goes first; program_ is left alive so the test can wait for
  // it to exit.
  input_.reset();
  x_.reset();
  windowManager_.reset();
  xvfb_->Kill();
}
