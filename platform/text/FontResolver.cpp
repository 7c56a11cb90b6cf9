#include "platform/text/FontResolver.h"

#include <utility>

#include "platform/system/Cp932.h"
#include "platform/text/TFont.h"

namespace {

// The system is a Japanese one, so its default character set is Shift-JIS too.
bool NeedsJapanese(std::uint8_t charset) {
  return charset == SHIFTJIS_CHARSET || charset == DEFAULT_CHARSET;
}

}  // namespace

const FontFile& FontResolver::Resolve(std::string_view faceName, std::uint8_t charset) {
  auto key = std::make_pair(std::string(faceName), charset);
  auto found = resolved_.find(key);
  if (found != resolved_.end()) return found->second;
  FontFile file = Lookup(Cp932ToUtf8(faceName), NeedsJapanese(charset));
  return resolved_.emplace(std::move(key), std::move(file)).first->second;
}
