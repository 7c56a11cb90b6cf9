#include "platform/system/desktop/XSettings.h"

#include <set>

namespace {

enum class SettingType : std::uint8_t { Integer = 0, String = 1, Color = 2 };

constexpr std::uint8_t kLsbFirst = 0;
constexpr std::uint8_t kMsbFirst = 1;
constexpr std::size_t kColorSize = 8;

// Every read is checked against the end; after the first failed one the
// reader stays failed, so the caller tests once per setting.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Ok() const { return ok_; }
  void SetMsbFirst(bool msbFirst) { msbFirst_ = msbFirst; }

  std::uint8_t Card8() {
    const std::uint8_t* bytes = Take(1);
    return bytes ? bytes[0] : 0;
  }
  std::uint16_t Card16() { return static_cast<std::uint16_t>(Unsigned(2)); }
  std::uint32_t Card32() { return static_cast<std::uint32_t>(Unsigned(4)); }

  std::string String(std::size_t length) {
    const std::uint8_t* bytes = Take(length);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
  }

  void Skip(std::size_t length) { Take(length); }
  // Skips `length` bytes and the padding that brings them to a multiple of four.
  void SkipPadded(std::size_t length) {
    Take(length);
    Take(Padding(length));
  }
  // Skips the padding that follows `length` bytes already read.
  void SkipPaddingAfter(std::size_t length) { Take(Padding(length)); }

 private:
  static std::size_t Padding(std::size_t length) { return (4 - length % 4) % 4; }

  std::uint64_t Unsigned(std::size_t width) {
    const std::uint8_t* bytes = Take(width);
    if (!bytes) return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      std::size_t index = msbFirst_ ? i : width - 1 - i;
      value = (value << 8) | bytes[index];
    }
    return value;
  }

  const std::uint8_t* Take(std::size_t length) {
    if (!ok_ || length > size_ - offset_) {
      ok_ = false;
      return nullptr;
    }
    const std::uint8_t* bytes = data_ + offset_;
    offset_ += length;
    return bytes;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
  bool ok_ = true;
  bool msbFirst_ = false;
};

// Reads one setting's value; only integers are kept.
std::optional<std::int32_t> ReadValue(ByteReader& reader, SettingType type) {
  switch (type) {
    case SettingType::Integer: return static_cast<std::int32_t>(reader.Card32());
    case SettingType::String: reader.SkipPadded(reader.Card32()); return std::nullopt;
    case SettingType::Color: reader.SkipPadded(kColorSize); return std::nullopt;
  }
  return std::nullopt;
}

bool IsKnownType(std::uint8_t type) {
  return type == static_cast<std::uint8_t>(SettingType::Integer) ||
         type == static_cast<std::uint8_t>(SettingType::String) ||
         type == static_cast<std::uint8_t>(SettingType::Color);
}

int NonNegativeOr(const XSettingsIntegers& settings, const char* name, int fallback) {
  auto it = settings.find(name);
  return it != settings.end() && it->second >= 0 ? it->second : fallback;
}

}  // namespace

std::optional<XSettingsIntegers> ParseXSettings(const std::uint8_t* data, std::size_t size) {
  if (!data) return std::nullopt;
  ByteReader reader(data, size);
  std::uint8_t byteOrder = reader.Card8();
  if (!reader.Ok() || (byteOrder != kLsbFirst && byteOrder != kMsbFirst)) return std::nullopt;
  reader.SetMsbFirst(byteOrder == kMsbFirst);
  reader.Skip(3);
  reader.Card32();  // the manager's serial
  std::uint32_t count = reader.Card32();
  if (!reader.Ok()) return std::nullopt;

  XSettingsIntegers integers;
  std::set<std::string> names;
  // The count comes from the data: each setting is read before the next, so
  // a count larger than the data fails at the end instead of allocating.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t type = reader.Card8();
    reader.Skip(1);
    std::uint16_t nameLength = reader.Card16();
    std::string name = reader.String(nameLength);
    reader.SkipPaddingAfter(nameLength);
    reader.Card32();  // the serial of the setting's last change
    if (!reader.Ok() || !IsKnownType(type)) return std::nullopt;
    std::optional<std::int32_t> value = ReadValue(reader, static_cast<SettingType>(type));
    if (!reader.Ok() || !names.insert(name).second) return std::nullopt;
    if (value) integers.emplace(name, *value);
  }
  return integers;
}

DoubleClickSettings DoubleClickSettingsFrom(const XSettingsIntegers& settings) {
  DoubleClickSettings result;
  result.timeMs = NonNegativeOr(settings, "Net/DoubleClickTime", DoubleClickSettings::kDefaultTimeMs);
  result.distance = NonNegativeOr(settings, "Net/DoubleClickDistance", DoubleClickSettings::kDefaultDistance);
  return result;
}
