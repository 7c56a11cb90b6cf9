#include "platform/system/Cp932.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

// The browser's Shift_JIS decoder is code page 932 on every double-byte code.
// Encoding goes through a table made once from it: each character takes the
// first code that decodes to it, the NEC-selected IBM rows (leads 0xED, 0xEE)
// passed over for the IBM rows, as code page 932 encodes them.

namespace {

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};
using MallocText = std::unique_ptr<char, FreeDeleter>;

}  // namespace

// The decoder is made once: texts are converted on every paint of a label.
EM_JS(char*, DecodeCp932, (const char* bytes, int length, int* outLength), {
  if (!Module.cp932Decoder) Module.cp932Decoder = new TextDecoder("shift_jis");
  const text = Module.cp932Decoder.decode(HEAPU8.subarray(bytes, bytes + length));
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  HEAP32[outLength >> 2] = size - 1;
  return out;
});

EM_JS(char*, EncodeCp932, (const char* utf8, int length, int* outLength), {
  if (!Module.cp932Codes) {
    const decoder = new TextDecoder("shift_jis", { fatal: true });
    const codes = new Map();
    const remember = (bytes) => {
      let text;
      try { text = decoder.decode(new Uint8Array(bytes)); } catch (e) { return; }
      if ([...text].length === 1 && !codes.has(text)) codes.set(text, bytes);
    };
    for (let b = 0; b < 0x100; ++b) remember([b]);
    for (let lead = 0x81; lead <= 0xfc; ++lead) {
      if ((lead > 0x9f && lead < 0xe0) || lead === 0xed || lead === 0xee) continue;
      for (let trail = 0x40; trail <= 0xfc; ++trail) if (trail !== 0x7f) remember([lead, trail]);
    }
    Module.cp932Codes = codes;
  }
  const text = UTF8ToString(utf8, length);
  const bytes = [];
  for (const ch of text) {
    const code = Module.cp932Codes.get(ch);
    if (!code) return 0;
    bytes.push(...code);
  }
  const out = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, out);
  HEAP32[outLength >> 2] = bytes.length;
  return out;
});

std::string Cp932ToUtf8(std::string_view text) {
  int length = 0;
  MallocText utf8(DecodeCp932(text.data(), static_cast<int>(text.size()), &length));
  return std::string(utf8.get(), static_cast<std::size_t>(length));
}

std::optional<std::string> Utf8ToCp932(std::string_view text) {
  // ASCII is the same in both, and needs no table: a program's name, say.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(text);
  }
  int length = 0;
  MallocText bytes(EncodeCp932(text.data(), static_cast<int>(text.size()), &length));
  if (!bytes) return std::nullopt;
  return std::string(bytes.get(), static_cast<std::size_t>(length));
}
