/*
 * Reads the double-click time and distance from XSettings integers, each falling back to its
 * default separately.
 */
#include "platform/system/DoubleClickSettings.h"

namespace {

// A missing or negative value gives the fallback, so a Net/DoubleClickTime of -1 yields 500.
int NonNegativeOr(const XSettingsIntegers& settings, const char* name, int fallback) {
  auto it = settings.find(name);
  return it != settings.end() && it->second >= 0 ? it->second : fallback;
}

}  // namespace

DoubleClickSettings DoubleClickSettings::FromDesktop(const XSettingsIntegers& settings) {
  DoubleClickSettings result;
  result.timeMs = NonNegativeOr(settings, "Net/DoubleClickTime", kDefaultTimeMs);
  result.distance = NonNegativeOr(settings, "Net/DoubleClickDistance", kDefaultDistance);
  return result;
}
