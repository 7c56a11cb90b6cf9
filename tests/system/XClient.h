#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "RgbImage.h"

// The test's own connection to the virtual X server: what windows there are,
// what the screen shows, and the order in which windows were mapped. Without
// a window manager the program's windows are the root's children; under one,
// each sits inside a frame of the manager's, which is the root's child.
class XClient {
 public:
  struct WindowInfo {
    Window id = 0;  // the program's own window
    Window frame = 0;  // the root's child that holds it: itself without a manager
    std::string className;
    std::string name;  // WM_NAME
    std::string iconName;  // WM_ICON_NAME
    // The client area's place on the screen, and the frame's outer corner.
    int x = 0;
    int y = 0;
    int frameX = 0;
    int frameY = 0;
    int width = 0;
    int height = 0;
    bool viewable = false;
    std::optional<int> minWidth, minHeight, maxWidth, maxHeight;  // WM_NORMAL_HINTS
    std::vector<std::string> types;  // _NET_WM_WINDOW_TYPE
    std::vector<std::string> states;  // _NET_WM_STATE
    Window transientFor = 0;  // WM_TRANSIENT_FOR
    std::optional<unsigned long> motifFunctions;  // _MOTIF_WM_HINTS, when it names them
  };

  enum class Change { Mapped, Unmapped };
  struct WindowChange {
    Change change;
    WindowInfo window;  // as it was when mapped
  };

  explicit XClient(const std::string& displayName);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  Display* Connection() const { return display_; }

  // Top-level windows from the bottom of the stack to the top.
  std::vector<WindowInfo> TopLevelWindows();
  // Every map and unmap of a top-level window since this client connected, in
  // the order the server made them. A window is described when this client
  // first hears of its map, so a test should look often while windows come
  // and go; TopLevelWindows() looks as well.
  const std::vector<WindowChange>& ChangeHistory();

  // Screen pixels of a rectangle in root coordinates.
  RgbImage Capture(int x, int y, int width, int height);

  // What a window manager sends when the user closes a window.
  void SendDeleteWindow(Window window);
  // Takes the keyboard focus from every window.
  void DropFocus();
  // Whether a window manager has taken the screen and frames new windows:
  // maps a window of the test's own and waits for the manager to take it in.
  bool WindowManagerFramesWindows(std::chrono::milliseconds timeout);
  // Lays a window of the test's own, in kCoverColour, over a rectangle and
  // takes it away again, so that whatever lies below is exposed and must be
  // painted again; where it is not, the cover's colour stays on the screen.
  static constexpr Rgb kCoverColour{255, 0, 255};
  void CoverAndUncover(int x, int y, int width, int height);

 private:
  WindowInfo Describe(Window topLevel);
  Window ClientOf(Window topLevel);
  // The 32-bit items of a window's property; nothing when it has none.
  std::optional<std::vector<unsigned long>> PropertyLongs(Window window, const char* property, Atom type);
  std::vector<std::string> AtomListProperty(Window window, const char* property);
  void TakeEvents();
  // Keeps what is known of a window, and returns it: a description with the
  // window's class replaces one without.
  const WindowInfo& Remember(const WindowInfo& info);

  Display* display_ = nullptr;
  std::vector<WindowChange> history_;
  std::vector<WindowInfo> known_;  // every window seen mapped or listed, for its unmap
};
