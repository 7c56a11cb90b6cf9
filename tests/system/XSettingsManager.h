#pragma once

#include <X11/Xlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

// A desktop's XSETTINGS manager (xsettingsd) on a display, publishing the
// settings given as lines of its configuration, such as
// "Net/DoubleClickTime 200". It is up, its settings published, once
// constructed; it stops when the object goes, and the display has noticed
// once the destructor returns.
class XSettingsManager {
 public:
  XSettingsManager(const std::string& displayName, std::filesystem::path configFile, const std::string& settings);
  ~XSettingsManager();
  XSettingsManager(const XSettingsManager&) = delete;
  XSettingsManager& operator=(const XSettingsManager&) = delete;

  // Where xsettingsd is installed; empty where it is not.
  static std::string ProgramPath();

  // Publishes other settings, as a desktop does when the user changes one,
  // and returns once the published property holds them.
  void Publish(const std::string& settings);

 private:
  // The bytes of the published property; empty while nothing is published.
  std::vector<unsigned char> PublishedBytes();
  void WriteConfig(const std::string& settings);

  std::filesystem::path configFile_;
  Display* display_ = nullptr;
  Atom selection_ = None;
  Atom property_ = None;
  std::unique_ptr<ChildProcess> process_;
};
