/*
 * Reads the decimal separator of the numeric locale that the environment names, without changing
 * the program's own locale; '.' stands in whenever it cannot be read.
 */
#include "platform/system/Locale.h"

#include <langinfo.h>
#include <locale.h>

namespace {

constexpr char kDefaultSeparator = '.';

char SingleByteOrDefault(const char* text) {
  // A missing, empty or multibyte radix string gives the default rather than one byte of it.
  if (text == nullptr || text[0] == '\0' || text[1] != '\0') return kDefaultSeparator;
  return text[0];
}

}  // namespace

char ReadDecimalSeparator() {
  // The empty name asks for the locale that the environment names.
  const locale_t userLocale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (userLocale == static_cast<locale_t>(0)) return kDefaultSeparator;
  const char separator = SingleByteOrDefault(nl_langinfo_l(RADIXCHAR, userLocale));
  // Freed only after the separator is copied, since the string belongs to that locale.
  freelocale(userLocale);
  return separator;
}
