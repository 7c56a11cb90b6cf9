#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

// The rates a wave passes through on its way from its own rate to the
// device's: each step changes the rate by a factor of at most
// kMaxResamplingStep, the last one is the device's. Empty when either rate is
// not positive. SDL holds back a fixed number of input frames before it
// resamples, so one step from 1 Hz to 48 kHz would convert 25 million frames
// at once; in steps of 16 no conversion holds more than a few thousand.
constexpr int kMaxResamplingStep = 16;
std::vector<int> ResamplingSteps(int fromRate, int toRate);

// A wave file read into memory and converted piece by piece, as the device
// asks for it, into the device's format. The wave's header thus decides
// neither how the device is opened nor how much memory the conversion takes.
class WaveConverter {
 public:
  // Nothing when the file is missing, not a regular file, not a wave file
  // that SDL can read, or in a format SDL cannot convert to the device's.
  static std::unique_ptr<WaveConverter> Open(const std::string& path, const SDL_AudioSpec& device);

  ~WaveConverter();
  WaveConverter(const WaveConverter&) = delete;
  WaveConverter& operator=(const WaveConverter&) = delete;

  // Fills at most `length` bytes (whole device frames) with the next part of
  // the sound; fewer, down to none, once the sound has ended.
  int Read(Uint8* out, int length);

 private:
  // One SDL conversion, fed from the wave or from the step before it.
  struct Step {
    SDL_AudioStream* stream = nullptr;
    int fromRate = 0;
    int toRate = 0;
    int inputFrameBytes = 0;
    int outputFrameBytes = 0;
    long long framesIn = 0;
    long long framesOut = 0;
    bool flushed = false;
    std::vector<Uint8> input;

    // What the input put in so far lasts at the output's rate.
    long long ExpectedFrames() const { return framesIn * toRate / fromRate; }
  };

  WaveConverter() = default;
  bool AddStep(SDL_AudioFormat fromFormat, Uint8 fromChannels, int fromRate, SDL_AudioFormat toFormat,
               Uint8 toChannels, int toRate);
  int ReadStep(std::size_t index, Uint8* out, int length);
  void Finish(Step& step);
  int ReadWave(Uint8* out, int length);

  Uint8* wave_ = nullptr;
  Uint32 waveLength_ = 0;
  Uint32 wavePosition_ = 0;
  std::vector<Step> steps_;
};
