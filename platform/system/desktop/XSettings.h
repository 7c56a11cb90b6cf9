#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/system/DoubleClickSettings.h"

// The integer settings that a desktop publishes through its XSETTINGS manager,
// by name (for example "Net/DoubleClickTime").
using XSettingsIntegers = std::map<std::string, std::int32_t>;

// Reads the bytes of the manager's _XSETTINGS_SETTINGS property. Strings and
// colours are checked and skipped. Nothing when the data is malformed: a byte
// order other than LSBFirst or MSBFirst, an unknown setting type, a name given
// twice, or a setting that runs past the end.
std::optional<XSettingsIntegers> ParseXSettings(const std::uint8_t* data, std::size_t size);

// The desktop's Net/DoubleClickTime and Net/DoubleClickDistance, which mean
// the same as the fields of DoubleClickSettings; a setting that is absent or
// negative keeps its default.
DoubleClickSettings DoubleClickSettingsFrom(const XSettingsIntegers& settings);
