#pragma once

#include <memory>
#include <string>

// SDL's video on the window system the program runs on, with what SDL leaves
// to the program: what it must be told before video starts, and the desktop's
// settings, followed while the program runs.
class WindowSystem {
 public:
  // Starts SDL's video; the windows' class is `windowClass`. Raises
  // EOutOfResources when there is no window system to reach.
  explicit WindowSystem(const std::string& windowClass);
  // Stops SDL's video.
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  // Takes in what the desktop has changed since the last call, without
  // waiting; called on every idle turn of the message loop.
  void Idle();

 private:
  struct Desktop;
  std::unique_ptr<Desktop> desktop_;
};
