/*
 * Runs xsettingsd on a display and follows what it publishes through an Xlib connection of its
 * own: settings count as published once the owner of the screen's XSETTINGS selection holds bytes
 * in its settings property. The constructor writes the configuration file, starts the process and
 * waits for a first publication. Publish rewrites the file, sends a hang-up and waits for the
 * bytes to change. The destructor ends the process and waits for the selection to lose its owner.
 */
#include "XSettingsManager.h"

#include <X11/Xatom.h>

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "TestEnvironment.h"
#include "Waiting.h"

namespace {

// One limit for each wait: the first publication, every republish and the release of the
// selection.
constexpr milliseconds kPublishTimeout(5000);

}  // namespace

std::string XSettingsManager::ProgramPath() { return XSETTINGSD_PATH; }

XSettingsManager::XSettingsManager(const std::string& displayName, std::filesystem::path configFile,
                                   const std::string& settings)
    : configFile_(std::move(configFile)) {
  if (ProgramPath().empty()) throw std::runtime_error("xsettingsd is not installed");
  display_ = XOpenDisplay(displayName.c_str());
  if (!display_) throw std::runtime_error("cannot connect to " + displayName);
  // The selection is per screen: screen 0 gives _XSETTINGS_S0.
  std::string selectionName = "_XSETTINGS_S" + std::to_string(DefaultScreen(display_));
  selection_ = XInternAtom(display_, selectionName.c_str(), False);
  property_ = XInternAtom(display_, "_XSETTINGS_SETTINGS", False);
  WriteConfig(settings);
  ChildProcess::Options options;
  options.arguments = {ProgramPath(), "-c", configFile_.string()};
  options.environment = InheritedEnvironment();
  options.environment.push_back("DISPLAY=" + displayName);
  process_ = std::make_unique<ChildProcess>(options);
  // A constructor that throws runs no destructor, so the process and the connection are let go
  // here.
  if (!WaitUntil([&] { return !PublishedBytes().empty(); }, kPublishTimeout)) {
    process_.reset();
    XCloseDisplay(display_);
    throw std::runtime_error("xsettingsd published nothing");
  }
}

// Returns once the display has seen the manager go, not only the process end.
XSettingsManager::~XSettingsManager() {
  process_.reset();
  WaitUntil([&] { return XGetSelectionOwner(display_, selection_) == None; }, kPublishTimeout);
  XCloseDisplay(display_);
}

void XSettingsManager::Publish(const std::string& settings) {
  // Settings whose bytes match the ones already published never count as new: the wait runs out
  // and Publish throws.
  std::vector<unsigned char> before = PublishedBytes();
  WriteConfig(settings);
  // xsettingsd reads its configuration again on a hang-up.
  process_->Signal(SIGHUP);
  if (!WaitUntil([&] { return PublishedBytes() != before; }, kPublishTimeout)) {
    throw std::runtime_error("xsettingsd did not publish the new settings");
  }
}

std::vector<unsigned char> XSettingsManager::PublishedBytes() {
  Window owner = XGetSelectionOwner(display_, selection_);
  if (owner == None) return {};
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long bytesAfter = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned char> bytes;
  // The length asked for is counted in 32-bit units. Only an answer in 8-bit format is kept; any
  // other answer reads as nothing published.
  if (XGetWindowProperty(display_, owner, property_, 0, 1 << 16, False, property_, &type, &format, &items,
                         &bytesAfter, &data) == Success &&
      data && format == 8) {
    bytes.assign(data, data + items);
  }
  if (data) XFree(data);
  return bytes;
}

void XSettingsManager::WriteConfig(const std::string& settings) {
  std::ofstream out(configFile_, std::ios::trunc);
  out << settings;
  if (!out.flush()) throw std::runtime_error("cannot write " + configFile_.string());
}
