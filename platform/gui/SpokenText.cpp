#include "platform/gui/SpokenText.h"

#include <vector>

#include "platform/system/Cp932.h"

namespace {

// What is said is UTF-8, whatever code page the narrow literals are held in.
std::string_view Utf8(std::u8string_view text) { return {reinterpret_cast<const char*>(text.data()), text.size()}; }

// A full stop is the pause that Japanese voices surely keep; a space between
// two Japanese lines is often read straight through.
const std::string_view kPause = Utf8(u8"。");
const std::string_view kIdeographicSpace = Utf8(u8"\u3000");

// How long the blank (a space, a tab or an ideographic space) is that starts
// or ends the text; 0 when none does.
std::size_t LeadingBlank(std::string_view text) {
  if (text.starts_with(' ') || text.starts_with('\t')) return 1;
  return text.starts_with(kIdeographicSpace) ? kIdeographicSpace.size() : 0;
}

std::size_t TrailingBlank(std::string_view text) {
  if (text.ends_with(' ') || text.ends_with('\t')) return 1;
  return text.ends_with(kIdeographicSpace) ? kIdeographicSpace.size() : 0;
}

std::string_view TrimBlanks(std::string_view line) {
  while (std::size_t length = LeadingBlank(line)) line.remove_prefix(length);
  while (std::size_t length = TrailingBlank(line)) line.remove_suffix(length);
  return line;
}

// The lines of a UTF-8 text, split at CR LF, or at a lone CR or LF.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

}  // namespace

std::string SpokenText(std::string_view caption) {
  const std::string utf8 = Cp932ToUtf8(caption);
  std::string spoken;
  for (std::string_view line : Lines(utf8)) {
    line = TrimBlanks(line);
    if (line.empty()) continue;
    if (!spoken.empty() && !spoken.ends_with(kPause)) spoken += kPause;
    spoken += line;
  }
  return spoken;
}

std::string_view NewPart(std::string_view before, std::string_view after) {
  if (!before.empty() && after.size() > before.size() && after.starts_with(before)) return after.substr(before.size());
  return after;
}
