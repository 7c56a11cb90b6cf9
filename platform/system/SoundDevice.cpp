#include "platform/system/SoundDevice.h"

#include "platform/system/WaveConverter.h"

namespace {

constexpr int kDeviceRate = 48000;
constexpr Uint8 kDeviceChannels = 2;
// Frames per device buffer, about 43 ms at 48 kHz: short enough that a chime
// starts without a noticeable delay, long enough that the device rarely wakes.
constexpr Uint16 kBufferFrames = 2048;

}  // namespace

SDL_AudioSpec WantedSoundFormat() {
  SDL_AudioSpec wanted{};
  wanted.freq = kDeviceRate;
  // 16-bit signed, whose silence is 0: SDL converts to the hardware's own if
  // it must.
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kDeviceChannels;
  wanted.samples = kBufferFrames;
  return wanted;
}

SDL_AudioDeviceID OpenSoundDevice(SDL_AudioCallback feed, void* userdata, SDL_AudioSpec& obtained) {
  SDL_AudioSpec wanted = WantedSoundFormat();
  wanted.callback = feed;
  wanted.userdata = userdata;
  return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
}

bool FillFromChime(WaveConverter* chime, Uint8* buffer, int length) {
  int filled = chime ? chime->Read(buffer, length) : 0;
  SDL_memset(buffer + filled, 0, static_cast<std::size_t>(length - filled));
  return filled < length;
}
