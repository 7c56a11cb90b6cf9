#pragma once

#include <SDL2/SDL.h>

class WaveConverter;

// Opens the default output device in the format every chime is converted to:
// 16-bit signed stereo at 48 kHz, which any sound card takes, though the
// device may choose its own rate and channels (written to `obtained`). Never
// the wave's own format: a wave's header would otherwise decide how long
// SDL's device thread sleeps per buffer (over an hour at 1 Hz), and closing
// the device waits for that sleep. 0 when no device opens.
SDL_AudioDeviceID OpenSoundDevice(SDL_AudioCallback feed, void* userdata, SDL_AudioSpec& obtained);

// The format OpenSoundDevice asks for, to convert a chime to before the
// device has opened.
SDL_AudioSpec WantedSoundFormat();

// Fills a device buffer with the next part of the chime, and with silence
// after its end (or all of it with none); true once the chime has ended.
bool FillFromChime(WaveConverter* chime, Uint8* buffer, int length);
