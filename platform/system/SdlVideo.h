#pragma once

// Starts SDL's video on `driver` with what every target wants of it. A
// user's SDL_VIDEODRIVER still rules. Raises EOutOfResources when the driver
// cannot start.
void StartSdlVideo(const char* driver);
