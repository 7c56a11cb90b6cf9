// Converts every character of the piece's texts with the page's code page 932
// converter, both ways, and compares with what the desktop build's iconv gave
// (the table cp932_sources --characters writes). Run by node:
//   node cp932_check.js <table>
// Prints each difference; exits with 1 if there is one.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/system/Cp932.h"

namespace {

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

bool Check(const std::string& utf8, const std::string& cp932) {
  const std::string decoded = Cp932ToUtf8(cp932);
  const std::optional<std::string> encoded = Utf8ToCp932(utf8);
  const bool same = decoded == utf8 && encoded == cp932;
  if (!same) std::cout << "differs: " << utf8 << "\n";
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: cp932_check <table>\n";
    return 2;
  }
  std::ifstream table(argv[1]);
  int checked = 0;
  int differences = 0;
  for (std::string line; std::getline(table, line);) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    differences += !Check(line.substr(0, tab), FromHex(line.substr(tab + 1)));
    ++checked;
  }
  for (char c = 0x20; c < 0x7f; ++c) {
    differences += !Check(std::string(1, c), std::string(1, c));
    ++checked;
  }
  std::cout << checked << " characters, " << differences << " different from the desktop\n";
  return checked > 95 && differences == 0 ? 0 : 1;
}
