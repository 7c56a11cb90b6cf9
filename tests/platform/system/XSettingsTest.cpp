/*
 * Tests ParseXSettings on byte buffers that Blob builds field by field. Each buffer holds a
 * byte-order byte, three zero bytes, a serial and a setting count, then one header and value per
 * setting. Good cases check that only integer settings come back, keyed by name, in either byte
 * order, with strings and colours skipped and trailing bytes ignored. Malformed buffers, and every
 * truncation of a valid one, must give an empty optional.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/system/desktop/XSettings.h"

namespace {

// Lsb writes multi-byte fields least significant byte first; Msb reverses that and also sets the
// leading byte-order byte to 1.
enum class Order { Lsb, Msb };

// Writes a settings property as a manager would, field by field.
class Blob {
 public:
  // The count is written as given, not counted from the settings that follow, so the malformed
  // cases can make it disagree with them.
  Blob(Order order, std::uint32_t count) : order_(order) {
    Card8(order == Order::Msb ? 1 : 0);
    Zeros(3);
    Card32(7);  // serial
    Card32(count);
  }

  // A negative value is written as its two's-complement pattern, so -2 in Msb order becomes ff ff
  // ff fe.
  Blob& Integer(const std::string& name, std::int32_t value) {
    Head(0, name);
    Card32(static_cast<std::uint32_t>(value));
    return *this;
  }
  Blob& String(const std::string& name, const std::string& text) {
    Head(1, name);
    Card32(static_cast<std::uint32_t>(text.size()));
    Text(text);
    return *this;
  }
  // The value is four 16-bit channels, eight bytes, which the parser has to step over without
  // reporting anything.
  Blob& Color(const std::string& name) {
    Head(2, name);
    for (std::uint16_t channel : {0xffff, 0x8000, 0x0000, 0xffff}) Card16(channel);
    return *this;
  }
  // Raw fields, for data that no manager would write.
  Blob& Card8(std::uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  Blob& Card16(std::uint16_t value) { return Unsigned(value, 2); }
  Blob& Card32(std::uint32_t value) { return Unsigned(value, 4); }
  Blob& Zeros(std::size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
  }
  Blob& Text(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    // Pads to the next multiple of four: a 7-byte text gets (4 - 3) % 4 = 1 zero, and a 4-byte
    // text gets (4 - 0) % 4 = 0, the outer modulo stopping a whole word of padding.
    return Zeros((4 - text.size() % 4) % 4);
  }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  // The cast keeps only the low 16 bits of the name length.
  void Head(std::uint8_t type, const std::string& name) {
    Card8(type);
    Zeros(1);
    Card16(static_cast<std::uint16_t>(name.size()));
    Text(name);
    Card32(3);  // last-change serial
  }

  Blob& Unsigned(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
      // For Msb, i = 0 takes the top byte, so Card32(0x01020304) writes 01 02 03 04; for Lsb it
      // writes 04 03 02 01.
      int shift = order_ == Order::Msb ? 8 * (width - 1 - i) : 8 * i;
      bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return *this;
  }

  Order order_;
  std::vector<std::uint8_t> bytes_;
};

std::optional<XSettingsIntegers> Parse(const std::vector<std::uint8_t>& bytes) {
  return ParseXSettings(bytes.data(), bytes.size());
}

struct GoodCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  XSettingsIntegers expected;
};

void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodSettings : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodSettings, YieldTheirIntegers) {
  std::optional<XSettingsIntegers> settings = Parse(GetParam().bytes);
  ASSERT_TRUE(settings);
  EXPECT_EQ(*settings, GetParam().expected);
}

// Two extra bytes follow a complete one-setting blob; the parser is expected to ignore them once
// the counted setting has been read.
std::vector<std::uint8_t> WithTrailingBytes() {
  std::vector<std::uint8_t> bytes = Blob(Order::Lsb, 1).Integer("Net/DoubleClickTime", 250).Bytes();
  bytes.insert(bytes.end(), {0xde, 0xad});
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    XSettings, GoodSettings,
    testing::Values(
        GoodCase{"NoSettings", Blob(Order::Lsb, 0).Bytes(), {}},
        GoodCase{"LeastSignificantByteFirst",
                 Blob(Order::Lsb, 2).Integer("Net/DoubleClickTime", 200).Integer("Net/DoubleClickDistance", 4).Bytes(),
                 {{"Net/DoubleClickTime", 200}, {"Net/DoubleClickDistance", 4}}},
        GoodCase{"MostSignificantByteFirst",
                 Blob(Order::Msb, 2).Integer("Net/DoubleClickTime", 0x01020304).Integer("Neg", -2).Bytes(),
                 {{"Net/DoubleClickTime", 0x01020304}, {"Neg", -2}}},
        // Names and texts of every length modulo four, so every padding is read.
        GoodCase{"StringsAndColoursAreSkipped",
                 Blob(Order::Lsb, 5)
                     .String("Net/ThemeName", "Adwaita")
                     .Integer("abcd", 1)
                     .Color("Gtk/Color")
                     .String("Net/IconThemeName", "")
                     .Integer("Net/DoubleClickTime", 400)
                     .Bytes(),
                 {{"abcd", 1}, {"Net/DoubleClickTime", 400}}},
        GoodCase{"TrailingBytesAfterTheLastSetting", WithTrailingBytes(), {{"Net/DoubleClickTime", 250}}}),
    [](const testing::TestParamInfo<GoodCase>& info) { return info.param.name; });

struct MalformedCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedSettings : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSettings, YieldNothing) { EXPECT_FALSE(Parse(GetParam().bytes)); }

// Each buffer must give no result: a count above the settings given, a count of 0xffffffff, type
// byte 3, a name length of 0xffff with four bytes left, a string length of 0xffffffff, or a
// repeated name.
INSTANTIATE_TEST_SUITE_P(
    XSettings, MalformedSettings,
    testing::Values(
        MalformedCase{"Empty", {}},
        // Byte order 2, serial 0, no settings.
        MalformedCase{"UnknownByteOrder", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        MalformedCase{"MoreSettingsCountedThanGiven", Blob(Order::Lsb, 2).Integer("Net/DoubleClickTime", 200).Bytes()},
        MalformedCase{"HugeCount", Blob(Order::Msb, 0xffffffff).Integer("a", 1).Bytes()},
        MalformedCase{"UnknownType",
                      Blob(Order::Lsb, 1).Card8(3).Zeros(1).Card16(1).Text("a").Card32(0).Card32(1).Bytes()},
        MalformedCase{"NameRunsPastTheEnd", Blob(Order::Lsb, 1).Card8(0).Zeros(1).Card16(0xffff).Text("abc").Bytes()},
        MalformedCase{"StringRunsPastTheEnd",
                      Blob(Order::Lsb, 1).Card8(1).Zeros(1).Card16(1).Text("a").Card32(0).Card32(0xffffffff).Bytes()},
        MalformedCase{"NameGivenTwice",
                      Blob(Order::Lsb, 2).Integer("Net/DoubleClickTime", 200).Integer("Net/DoubleClickTime", 900).Bytes()}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// Wherever the data stops short, it is malformed: no field is read past the end.
TEST(XSettingsTest, EveryTruncationIsMalformed) {
  // A string, a colour and an integer, so the cuts land inside every kind of field and padding;
  // the uncut buffer is checked first so that failures below come from the cut alone.
  std::vector<std::uint8_t> whole = Blob(Order::Lsb, 3)
                                        .String("Net/ThemeName", "Adwaita")
                                        .Color("Gtk/Color")
                                        .Integer("Net/DoubleClickTime", 200)
                                        .Bytes();
  ASSERT_TRUE(Parse(whole));
  // Sizes run from 0 to one short of the whole, so every proper prefix, the empty one included, is
  // tried.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    // A copy of exactly that size, so that AddressSanitizer sees any read past it.
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(ParseXSettings(cut.data(), cut.size())) << "cut to " << size << " bytes";
  }
}

}  // namespace
