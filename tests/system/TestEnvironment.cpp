/*
 * Finds the program under test and the build's tools, and builds the environment a child starts
 * from. SketchPath reads SKETCH_PROGRAM at run time and throws when it is unset or empty. The tool
 * paths are macros fixed when this file is compiled. InheritedEnvironment copies each entry of
 * environ that Steers does not pick out, so a session can add its own display, drivers and clock
 * without an inherited value competing.
 */
#include "TestEnvironment.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace {

// Compared exactly against the name before '='. Any variable starting with FAKETIME is dropped
// separately, in Steers.
constexpr std::array kSteeringVariables{
    "DISPLAY",    "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE",
    "LD_PRELOAD", "TZ",              "SDL_MOUSE_DOUBLE_CLICK_TIME",      "SKETCH_PROGRAM",
    "SKETCH_TEST_WINDOW_MANAGER",
    "SDL_MOUSE_DOUBLE_CLICK_RADIUS", "GCONV_PATH", "SPEECHD_ADDRESS", "SPEECHD_CMD",
};

bool Steers(std::string_view entry) {
  // An entry without '=' has find return npos, so the whole entry counts as its name.
  std::string_view name = entry.substr(0, entry.find('='));
  return name.starts_with("FAKETIME") ||
         std::find(kSteeringVariables.begin(), kSteeringVariables.end(), name) != kSteeringVariables.end();
}

}  // namespace

std::string SketchPath() {
  const char* value = std::getenv("SKETCH_PROGRAM");
  if (!value || !*value) throw std::runtime_error("SKETCH_PROGRAM is not set; run the tests through CTest");
  return value;
}

std::string XvfbPath() { return XVFB_PATH; }
std::string CjpegPath() { return CJPEG_PATH; }
std::string DjpegPath() { return DJPEG_PATH; }
std::string FaketimeLibraryPath() { return FAKETIME_LIBRARY_PATH; }
std::string OpenboxPath() { return OPENBOX_PATH; }
std::string UnsharePath() { return UNSHARE_PATH; }
std::string GconvDirectory() { return GCONV_DIRECTORY; }

// Set but empty counts as off, the same as unset.
bool UnderWindowManager() {
  const char* value = std::getenv("SKETCH_TEST_WINDOW_MANAGER");
  return value && *value;
}

std::vector<std::string> InheritedEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    if (!Steers(*entry)) entries.emplace_back(*entry);
  }
  return entries;
}
