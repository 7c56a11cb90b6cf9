#include "platform/text/FontResolver.h"

#include <filesystem>

#include "platform/system/Errors.h"

// A page has one face, shipped with it: IPA P Gothic cut down to the
// characters the piece can show. Every request takes it.
struct FontResolver::Fonts {
  FontFile face;
};

namespace {

constexpr char kShippedFonts[] = "/fonts";

// The one font file of the folder.
FontFile OnlyFace(const std::string& fontDirectory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fontDirectory, error)) {
    if (entry.is_regular_file()) return FontFile{entry.path().string(), 0};
  }
  throw EOutOfResources("フォントがひとつもインストールされていません");
}

}  // namespace

FontResolver& FontResolver::Instance() {
  static FontResolver resolver(kShippedFonts);
  return resolver;
}

FontResolver::FontResolver(const std::string& fontDirectory)
    : FontResolver(std::make_unique<Fonts>(Fonts{OnlyFace(fontDirectory)})) {}

FontResolver::FontResolver(std::unique_ptr<Fonts> fonts) : fonts_(std::move(fonts)) {}

FontResolver::~FontResolver() = default;

FontFile FontResolver::Lookup(const std::string&, bool) const { return fonts_->face; }
