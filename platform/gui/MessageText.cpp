#include "platform/gui/MessageText.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <typeinfo>

#include "platform/system/Errors.h"

namespace {

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The first byte of the last character, walking the code page 932 text from
// its start (a trail byte can look like a single-byte character).
unsigned char LastCharacterFirstByte(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    start = i;
    if (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
  }
  return static_cast<unsigned char>(text[start]);
}

std::string FormatAddress(const void* address) {
  char buffer[2 * sizeof(void*) + 1];
  std::snprintf(buffer, sizeof buffer, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return buffer;
}

// The kind of a standard library error as its source names it: "std::length_error".
std::string KindOf(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    &std::free);
  return status == 0 && name ? name.get() : mangled;
}

// The u8 literals stay UTF-8 whatever the code page of the others.
std::string_view Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The file name without its folder.
std::string_view FileNameOf(std::string_view path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

std::string ApplicationTitleFromFileName(std::string_view fileName) {
  std::string_view name = FileNameOf(fileName);
  std::string title(name.substr(0, name.find('.')));
  for (std::size_t i = 0; i < title.size(); ++i) {
    // A double-byte character is no letter, even where its trail byte looks like one.
    if (IsLeadByte(static_cast<unsigned char>(title[i]))) {
      ++i;
    } else if (i > 0 && title[i] >= 'A' && title[i] <= 'Z') {
      title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
  }
  return title;
}

std::string WithFullStop(std::string_view message) {
  std::string text(message);
  if (!text.empty() && LastCharacterFirstByte(text) > '.') text += '.';
  return text;
}

std::string LastResortReport(std::string_view className, std::string_view exeFileName,
                             const void* address, std::string_view message) {
  bool needsStop = !message.empty() && message.back() != '.';
  return FormatMessage("%sがモジュール %s の %p で発生しました。\n%s%s",
                       {className, FileNameOf(exeFileName), FormatAddress(address), message, needsStop ? "." : ""});
}

ErrorDescription DescribeError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), e.Address()};
  } catch (const std::bad_alloc&) {
    return {"EOutOfMemory", "メモリが足りません"};
  } catch (const std::exception& e) {
    return {KindOf(e), e.what()};
  } catch (...) {
    return {"Exception", "不明なエラーです"};
  }
}

std::string_view CodePageUnavailableReport() {
  return Utf8(u8"sketch: 文字コード変換器 CP932 (glibc の gconv モジュール) が見つからないため、"
              u8"文字を扱えず終了します。Debian では libc6 パッケージに含まれています "
              u8"(apt-get install --reinstall libc6 で戻せます)");
}

std::string_view UnreportableErrorReport() {
  return Utf8(u8"sketch: エラーが起きましたが、その報告も作れないまま終了します");
}
