#include "platform/system/Locale.h"

#include <emscripten.h>

// The separator of the browser's first language, as it writes one and a half;
// one that is not a single ASCII byte, or none, gives '.'.
EM_JS(int, BrowserDecimalSeparator, (), {
  const text = (1.5).toLocaleString(navigator.language || "en");
  const separator = text.replace(/[0-9]/g, "");
  return separator.length === 1 && separator.charCodeAt(0) < 0x80 ? separator.charCodeAt(0) : 0x2e;
});

char ReadDecimalSeparator() { return static_cast<char>(BrowserDecimalSeparator()); }
