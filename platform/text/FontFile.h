#pragma once

#include <string>
#include <tuple>

// A face as the font library opens it: the file and, for a collection, the
// face's index inside it.
struct FontFile {
  std::string path;
  int index = 0;

  // Spelt out: libc++ 13 has no three-way comparison of strings to default to.
  friend bool operator==(const FontFile& a, const FontFile& b) { return std::tie(a.path, a.index) == std::tie(b.path, b.index); }
  friend bool operator<(const FontFile& a, const FontFile& b) { return std::tie(a.path, a.index) < std::tie(b.path, b.index); }
};
