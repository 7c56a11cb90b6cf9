// Mirrors source files and folders into a build folder with their narrow literals held
// in code page 932 (see Cp932Literals.h), for compilers that cannot store
// literals in that code page. Files whose mirror is already up to date are not
// touched, so a rebuild compiles only what changed.
//
//   cp932_sources [--characters <file>] <source root> <mirror root> <file or folder>...
//
// --characters writes every non-ASCII character met in those literals, once
// each, as a line: the character in UTF-8, a tab, and its code page 932 bytes
// in hex. What a font for the program must hold besides ASCII, and what a
// converter of the program's texts must convert as iconv does.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "platform/system/Cp932.h"
#include "tools/Cp932Literals.h"

namespace fs = std::filesystem;

namespace {

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteIfChanged(const fs::path& path, const std::string& content) {
  if (fs::exists(path) && ReadFile(path) == content) return;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

bool IsCppSource(const fs::path& path) { return path.extension() == ".cpp" || path.extension() == ".h"; }

void RemoveStale(const fs::path& mirror, const std::set<fs::path>& written) {
  std::vector<fs::path> stale;
  for (const auto& entry : fs::recursive_directory_iterator(mirror)) {
    if (entry.is_regular_file() && !written.count(entry.path())) stale.push_back(entry.path());
  }
  for (const fs::path& path : stale) fs::remove(path);
}

// Copies one file, its literals rewritten if it is C++; false when they cannot be.
bool MirrorFile(const fs::path& root, const fs::path& mirrorRoot, const fs::path& file,
                std::map<std::string, std::string>& characters) {
  std::string content = ReadFile(file);
  if (IsCppSource(file)) {
    auto encodeAndNote = [&characters](std::string_view character) {
      std::optional<std::string> bytes = Utf8ToCp932(character);
      if (bytes) characters.emplace(character, *bytes);
      return bytes;
    };
    try {
      content = EscapeNarrowLiterals(content, encodeAndNote);
    } catch (const LiteralError& error) {
      std::cerr << file.string() << ":" << error.Line() << ": " << error.what() << "\n";
      return false;
    }
  }
  WriteIfChanged(mirrorRoot / fs::relative(file, root), content);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> charactersFile;
  if (argc > 2 && std::string_view(argv[1]) == "--characters") {
    charactersFile = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc < 4) {
    std::cerr << "usage: cp932_sources [--characters <file>] <source root> <mirror root> <file or folder>...\n";
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path mirrorRoot = argv[2];
  int failures = 0;
  std::map<std::string, std::string> characters;
  for (int i = 3; i < argc; ++i) {
    const fs::path source = root / argv[i];
    std::set<fs::path> written;
    auto mirror = [&](const fs::path& file) {
      if (!MirrorFile(root, mirrorRoot, file, characters)) ++failures;
      written.insert(mirrorRoot / fs::relative(file, root));
    };
    if (fs::is_regular_file(source)) {
      mirror(source);
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      if (entry.is_regular_file()) mirror(entry.path());
    }
    if (fs::exists(mirrorRoot / argv[i])) RemoveStale(mirrorRoot / argv[i], written);
  }
  if (charactersFile) {
    std::ofstream out(*charactersFile, std::ios::binary);
    for (const auto& [character, bytes] : characters) out << character << '\t' << Hex(bytes) << '\n';
  }
  return failures == 0 ? 0 : 1;
}
