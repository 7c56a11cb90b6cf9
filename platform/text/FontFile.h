#pragma once

#include <string>
#include <tuple>

// A face as the font library opens it: the file and, for a collection, the
// face's index inside it.
struct FontFile {
  std::string Path;
  int Index = 0;

  // Spelt out: libc++ 13 has no three-way comparison of strings to default to.
  friend bool operator==(const FontFile& a, const FontFile& b) { return std::tie(a.Path, a.Index) == std::tie(b.Path, b.Index); }
  friend bool operator<(const FontFile& a, const FontFile& b) { return std::tie(a.Path, a.Index) < std::tie(b.Path, b.Index); }
};
