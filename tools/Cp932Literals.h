#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Rewrites C++ source so that its plain narrow literals hold code page 932
// without the compiler's help: every non-ASCII character inside "..." or '...'
// becomes the octal escapes of its code page 932 bytes. Compilers that store
// literals only in UTF-8 (clang) then build the same byte strings that
// -fexec-charset=CP932 gives. Comments, u8/u/U/L literals and everything
// outside literals are left as they stand.

// Code page 932 bytes of one character given in UTF-8; nothing when the code
// page has no such character.
using Cp932Encoder = std::function<std::optional<std::string>(std::string_view utf8Character)>;

class LiteralError : public std::runtime_error {
 public:
  LiteralError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// Throws LiteralError for an unterminated literal, a character the code page
// lacks, malformed UTF-8 in a literal, or a raw narrow literal that is not ASCII.
std::string EscapeNarrowLiterals(std::string_view source, const Cp932Encoder& encode);
