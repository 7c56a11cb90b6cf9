// Feeds arbitrary bytes through the reading of a desktop's XSETTINGS property,
// which any client on the display may write.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/system/desktop/XSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<XSettingsIntegers> settings = ParseXSettings(data, size);
  if (settings) DoubleClickSettingsFrom(*settings);
  return 0;
}
