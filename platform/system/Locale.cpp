/*
 * Holds '.' until something assigns the locale's separator.
 */
#include "platform/system/Locale.h"

char DecimalChar = '.';
