#include "platform/system/Screen.h"

// A page lays out in CSS pixels, 96 to the inch by definition, in true colour.

int ScreenPixelsPerInch() { return 96; }

int ScreenBitsPerPixel() { return 32; }
