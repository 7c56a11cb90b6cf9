#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "RgbImage.h"
#include "SketchFolder.h"
#include "XClient.h"
#include "XInput.h"
#include "XSettingsManager.h"
#include "XvfbServer.h"

// One run of the real program on an X server of its own, started in a
// prepared folder. Positions taken by the helpers below are client
// coordinates of the program's window, which opens at a fixed place.
class SketchSession {
 public:
  struct Options {
    int dotsPerInch = 96;
    // "NAME=value" entries for the program, over the display, the silent
    // audio driver and the speech server nobody serves that every run gets.
    std::vector<std::string> environment;
    // A command the program is started under, its path added as the last
    // argument: the command must end by running it in its own process.
    std::vector<std::string> launcher;
    // Settings of the desktop's, published by an XSETTINGS manager that runs
    // before the program starts (see XSettingsManager); nothing: no manager.
    std::optional<std::string> desktopSettings;
  };

  SketchSession(const SketchFolder& folder, const Options& options);
  explicit SketchSession(const SketchFolder& folder) : SketchSession(folder, Options{}) {}
  ~SketchSession();
  SketchSession(const SketchSession&) = delete;
  SketchSession& operator=(const SketchSession&) = delete;

  XClient& X() { return *x_; }
  XInput& Input() { return *input_; }
  ChildProcess& Program() { return *program_; }
  // What the program wrote on standard error, for a failure message.
  std::string ErrorOutput() const;

  // The desktop's XSETTINGS manager while one runs, else null.
  XSettingsManager* SettingsManager() { return settingsManager_.get(); }
  void StartSettingsManager(const std::string& settings);
  void StopSettingsManager() { settingsManager_.reset(); }

  // The program's windows that are up now: the main window (class "TForm1")
  // with its outer corner at its fixed place, and the message box.
  static bool IsMainWindow(const XClient::WindowInfo& window);
  static bool IsMessageBox(const XClient::WindowInfo& window);
  // Every map and unmap of the program's own windows so far, leaving out those
  // of a window manager.
  std::vector<XClient::WindowChange> ProgramWindowChanges();
  std::optional<XClient::WindowInfo> MainWindow();
  std::optional<XClient::WindowInfo> MessageBox();
  // Nothing when the window is not up within a few seconds.
  std::optional<XClient::WindowInfo> WaitForMainWindow();
  std::optional<XClient::WindowInfo> WaitForMessageBox();

  RgbImage CaptureClient();
  RgbImage CaptureClient(int x, int y, int width, int height);
  void MoveTo(int x, int y);
  // Moves through the points in turn, all sent at once.
  void MoveThrough(const std::vector<std::pair<int, int>>& points);
  void ClickAt(int x, int y);
  // Makes the whole client area paint again.
  void CoverAndUncoverClient();
  // Kills the X server under the program; the session can then only wait for
  // the program to end.
  void EndDisplay();

 private:
  std::optional<XClient::WindowInfo> FindWindow(bool (*matches)(const XClient::WindowInfo&));
  void StartWindowManager();
  // Where the client area's top-left corner is on the screen. Without a
  // window manager it is the window's fixed place; under one, the frame's
  // outer corner is, and the client area lies inside the frame.
  const XClient::WindowInfo* KnownMainWindow();
  int ClientLeft();
  int ClientTop();

  std::filesystem::path errorFile_;
  std::filesystem::path settingsFile_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<XInput> input_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::unique_ptr<XSettingsManager> settingsManager_;
  std::unique_ptr<ChildProcess> program_;
  std::optional<XClient::WindowInfo> mainWindow_;
};
