#pragma once

#include "platform/system/DoubleClickSettings.h"

// Starts SDL's video on `driver` with what every target wants of it. A
// user's SDL_VIDEODRIVER still rules. Raises EOutOfResources when the driver
// cannot start.
void StartSdlVideo(const char* driver);

// Hands the double-click time and distance to SDL's click counting, and to
// whatever else reads them from SDL's hints. A user's environment still
// overrides them, as SDL has it.
void SetDoubleClickHints(const DoubleClickSettings& settings);
