#include "platform/text/FontCache.h"

#include <climits>
#include <string>

#include "platform/system/Cp932.h"
#include "platform/system/Errors.h"

namespace {

// Font paths are UTF-8, as fontconfig gives them; reports are code page 932.
std::string ShownPath(const FontFile& file) { return Utf8ToCp932(file.path).value_or(file.path); }

}  // namespace

FontCache& FontCache::Instance() {
  static FontCache cache;
  return cache;
}

FontCache::FontCache() {
  if (TTF_Init() != 0) {
    throw EOutOfResources(FormatMessage("フォント エンジンを起動できません (%s)", {TTF_GetError()}));
  }
}

FontCache::~FontCache() {
  for (auto& [file, face] : faces_) TTF_CloseFont(face.font);
  faces_.clear();  // the mappings go only after every face that reads them
  TTF_Quit();
}

// At the library's default of 72 dots per inch a size of N points is an em of
// N pixels. Switching size or style empties the face's glyph cache, which
// costs little: the label redrawn at every tick keeps to one size.
TTF_Font* FontCache::Get(const FontFile& file, int pixelSize, bool bold) {
  auto found = faces_.find(file);
  if (found == faces_.end()) found = faces_.emplace(file, Open(file, pixelSize)).first;
  Face& face = found->second;
  if (face.pixelSize != pixelSize) {
    if (TTF_SetFontSize(face.font, pixelSize) != 0) {
      throw EOutOfResources(
          FormatMessage("フォント %s の大きさを変えられません (%s)", {ShownPath(file), TTF_GetError()}));
    }
    face.pixelSize = pixelSize;
  }
  int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
  if (face.style != style) {
    TTF_SetFontStyle(face.font, style);
    face.style = style;
  }
  return face.font;
}

FontCache::Face FontCache::Open(const FontFile& file, int pixelSize) {
  Face face;
  face.bytes = std::make_unique<MappedFile>(file.path);
  if (!face.bytes->Data() || face.bytes->Size() > static_cast<std::size_t>(INT_MAX)) {
    throw EOutOfResources(FormatMessage("フォント %s を読み込めません", {ShownPath(file)}));
  }
  SDL_RWops* stream = SDL_RWFromConstMem(face.bytes->Data(), static_cast<int>(face.bytes->Size()));
  face.font = stream ? TTF_OpenFontIndexRW(stream, 1, pixelSize, file.index) : nullptr;
  if (!face.font) {
    throw EOutOfResources(FormatMessage("フォント %s を開けません (%s)", {ShownPath(file), TTF_GetError()}));
  }
  face.pixelSize = pixelSize;
  return face;
}
