#pragma once

// Whether SDL's video runs on an X server. Its other drivers (offscreen,
// dummy) have no X display to ask for settings, resolution or press times.
bool VideoDriverIsX11();
