/*
 * Rewrites C++ source so that each narrow string or character literal holds its non-ASCII
 * characters as code page 932 bytes, written as octal escapes, and leaves all other text byte for
 * byte. Rewriter scans once from left to right: Step picks a comment, identifier, number or quote,
 * and each handler consumes its text through Copy, which also counts lines for LiteralError.
 * Prefixed literals are copied untouched, and a narrow raw literal with non-ASCII text is refused.
 */
#include "tools/Cp932Literals.h"

#include <array>
#include <cstdio>

namespace {

bool IsIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || IsDigit(c); }

bool IsEncodingPrefix(std::string_view id) {
  // An identifier counts as a prefix only when it is exactly one of these, so in FOUR("あ") FOUR
  // stays a plain name and the literal after it is narrow.
  constexpr std::array<std::string_view, 9> kPrefixes{"u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR"};
  for (std::string_view prefix : kPrefixes) {
    if (id == prefix) return true;
  }
  return false;
}

// Only the lead byte decides the length. Continuation bytes, 0xC0, 0xC1 and bytes above 0xF4 give
// 0, which EscapeCharacter refuses.
int Utf8Length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 0;
  if (lead >= 0xC2) return 2;
  return 0;
}

std::string OctalEscapes(std::string_view bytes) {
  std::string escaped;
  for (unsigned char byte : bytes) {
    char three[5];
    // Always three digits, since an octal escape takes up to three: byte 0x5C gives \134, and a
    // digit after it cannot join the escape.
    std::snprintf(three, sizeof three, "\\%03o", byte);
    escaped += three;
  }
  return escaped;
}

class Rewriter {
 public:
  Rewriter(std::string_view source, const Cp932Encoder& encode) : in_(source), encode_(encode) {}

  std::string Run() {
    while (at_ < in_.size()) Step();
    return out_;
  }

 private:
  void Step() {
    // Comments are checked first so that quotes inside them never open a literal.
    if (LooksAt("//")) return CopyUntil("\n", false);
    if (LooksAt("/*")) return CopyUntil("*/", true);
    char c = in_[at_];
    if (IsIdentifierStart(c)) return Identifier();
    if (IsDigit(c) || (c == '.' && at_ + 1 < in_.size() && IsDigit(in_[at_ + 1]))) return Number();
    if (c == '"' || c == '\'') return Literal(true);
    Copy(1);
  }

  void Identifier() {
    size_t end = at_;
    while (end < in_.size() && IsIdentifierChar(in_[end])) ++end;
    std::string_view id = in_.substr(at_, end - at_);
    Copy(id.size());
    if (at_ >= in_.size() || !IsEncodingPrefix(id)) return;
    if (in_[at_] != '"' && in_[at_] != '\'') return;
    // R alone makes a narrow raw literal, which is checked for non-ASCII text; u8R, uR, UR and LR
    // literals are copied as they are.
    if (id.back() == 'R' && in_[at_] == '"') return RawLiteral(id == "R");
    Literal(false);
  }

  // A pp-number may hold digit separators (1'000) that are no character literals.
  void Number() {
    Copy(1);
    while (at_ < in_.size()) {
      char c = in_[at_];
      // A sign right after an exponent letter belongs to the number, as in 0x1p-3, and in_[at_ -
      // 1] exists because the first character was copied before the loop. A quote followed by an
      // identifier character is a digit separator, so 1'000 stays one number.
      if ((c == '+' || c == '-') && std::string_view("eEpP").find(in_[at_ - 1]) != std::string_view::npos) {
        Copy(1);
      } else if (c == '\'' && at_ + 1 < in_.size() && IsIdentifierChar(in_[at_ + 1])) {
        Copy(2);
      } else if (IsIdentifierChar(c) || c == '.') {
        Copy(1);
      } else {
        return;
      }
    }
  }

  void Literal(bool narrow) {
    const char quote = in_[at_];
    // Errors name the line where the literal opens.
    const int line = line_;
    Copy(1);
    while (true) {
      if (at_ >= in_.size() || in_[at_] == '\n') throw LiteralError(line, "unterminated literal");
      unsigned char c = static_cast<unsigned char>(in_[at_]);
      if (c == static_cast<unsigned char>(quote)) return Copy(1);
      if (c == '\\') {
        Copy(1);
        // The escaped byte is copied with its backslash, so \" does not close the literal. A
        // non-ASCII byte after a backslash is left for the next pass of the loop.
        if (at_ < in_.size() && static_cast<unsigned char>(in_[at_]) < 0x80) Copy(1);
      } else if (c >= 0x80 && narrow) {
        EscapeCharacter();
      } else {
        Copy(1);
      }
    }
  }

  void EscapeCharacter() {
    const int length = Utf8Length(static_cast<unsigned char>(in_[at_]));
    if (length == 0 || at_ + length > in_.size()) throw LiteralError(line_, "malformed UTF-8 in a literal");
    std::string_view character = in_.substr(at_, length);
    std::optional<std::string> bytes = encode_(character);
    if (!bytes) throw LiteralError(line_, "\"" + std::string(character) + "\" has no code page 932 form");
    out_ += OctalEscapes(*bytes);
    at_ += length;
  }

  void RawLiteral(bool narrow) {
    const int line = line_;
    size_t open = in_.find('(', at_);
    if (open == std::string_view::npos) throw LiteralError(line, "unterminated raw literal");
    std::string closing = ")" + std::string(in_.substr(at_ + 1, open - at_ - 1)) + "\"";
    size_t close = in_.find(closing, open);
    if (close == std::string_view::npos) throw LiteralError(line, "unterminated raw literal");
    size_t end = close + closing.size();
    for (size_t i = at_; narrow && i < end; ++i) {
      if (static_cast<unsigned char>(in_[i]) >= 0x80) throw LiteralError(line, "raw literal with non-ASCII text");
    }
    Copy(end - at_);
  }

  bool LooksAt(std::string_view text) const { return in_.substr(at_, text.size()) == text; }

  void CopyUntil(std::string_view end, bool inclusive) {
    size_t stop = in_.find(end, at_ + 2);
    if (stop == std::string_view::npos) stop = in_.size();
    else if (inclusive) stop += end.size();
    Copy(stop - at_);
  }

  void Copy(size_t count) {
    for (size_t i = 0; i < count && at_ < in_.size(); ++i, ++at_) {
      if (in_[at_] == '\n') ++line_;
      out_ += in_[at_];
    }
  }

  std::string_view in_;
  const Cp932Encoder& encode_;
  std::string out_;
  size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

std::string EscapeNarrowLiterals(std::string_view source, const Cp932Encoder& encode) {
  return Rewriter(source, encode).Run();
}
