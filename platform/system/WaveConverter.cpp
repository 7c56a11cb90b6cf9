#include "platform/system/WaveConverter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// Frames converted at a time by each step: a device buffer's worth.
constexpr int kChunkFrames = 1024;
// SDL holds back at most 16 x 513 frames when it divides the rate by 16.
constexpr int kMaxTrailingChunks = 16;

int FrameBytes(SDL_AudioFormat format, Uint8 channels) { return SDL_AUDIO_BITSIZE(format) / 8 * channels; }

}  // namespace

std::vector<int> ResamplingSteps(int fromRate, int toRate) {
  std::vector<int> steps;
  if (fromRate <= 0 || toRate <= 0) return steps;
  long long rate = fromRate;
  while (rate * kMaxResamplingStep < toRate) {
    rate *= kMaxResamplingStep;
    steps.push_back(static_cast<int>(rate));
  }
  while (rate > static_cast<long long>(toRate) * kMaxResamplingStep) {
    rate = (rate + kMaxResamplingStep - 1) / kMaxResamplingStep;
    steps.push_back(static_cast<int>(rate));
  }
  steps.push_back(toRate);
  return steps;
}

std::unique_ptr<WaveConverter> WaveConverter::Open(const std::string& path, const SDL_AudioSpec& device) {
  // A FIFO or device under that name would block the read.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return nullptr;
  std::unique_ptr<WaveConverter> converter(new WaveConverter);
  SDL_AudioSpec wave{};
  if (!SDL_LoadWAV(path.c_str(), &wave, &converter->wave_, &converter->waveLength_)) {
    converter->wave_ = nullptr;
    return nullptr;
  }
  converter->waveLength_ -= converter->waveLength_ % FrameBytes(wave.format, wave.channels);
  if (converter->waveLength_ == 0) return nullptr;
  std::vector<int> rates = ResamplingSteps(wave.freq, device.freq);
  if (rates.empty()) return nullptr;
  // First into floating point at the wave's own rate, where silence is 0
  // whatever the wave's sample format; SDL resamples in floating point anyway.
  // The channels change only in the last step, so that a mono wave is
  // resampled once, not once per channel of the device.
  if (!converter->AddStep(wave.format, wave.channels, wave.freq, AUDIO_F32SYS, wave.channels, wave.freq)) {
    return nullptr;
  }
  int rate = wave.freq;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    const bool last = i + 1 == rates.size();
    if (!converter->AddStep(AUDIO_F32SYS, wave.channels, rate, last ? device.format : AUDIO_F32SYS,
                            last ? device.channels : wave.channels, rates[i])) {
      return nullptr;
    }
    rate = rates[i];
  }
  return converter;
}

WaveConverter::~WaveConverter() {
  for (Step& step : steps_) SDL_FreeAudioStream(step.stream);
  SDL_FreeWAV(wave_);
}

int WaveConverter::Read(Uint8* out, int length) { return ReadStep(steps_.size() - 1, out, length); }

bool WaveConverter::AddStep(SDL_AudioFormat fromFormat, Uint8 fromChannels, int fromRate, SDL_AudioFormat toFormat,
                            Uint8 toChannels, int toRate) {
  SDL_AudioStream* stream = SDL_NewAudioStream(fromFormat, fromChannels, fromRate, toFormat, toChannels, toRate);
  if (!stream) return false;
  Step step;
  step.stream = stream;
  step.fromRate = fromRate;
  step.toRate = toRate;
  step.inputFrameBytes = FrameBytes(fromFormat, fromChannels);
  step.outputFrameBytes = FrameBytes(toFormat, toChannels);
  step.input.resize(static_cast<std::size_t>(kChunkFrames) * step.inputFrameBytes);
  steps_.push_back(std::move(step));
  return true;
}

// Pulls input through the steps before this one only as far as this one
// needs it, so no step ever holds more than a few chunks.
int WaveConverter::ReadStep(std::size_t index, Uint8* out, int length) {
  Step& step = steps_[index];
  while (!step.flushed && SDL_AudioStreamAvailable(step.stream) < length) {
    int size = static_cast<int>(step.input.size());
    int got = index == 0 ? ReadWave(step.input.data(), size) : ReadStep(index - 1, step.input.data(), size);
    if (got > 0 && SDL_AudioStreamPut(step.stream, step.input.data(), got) == 0) {
      step.framesIn += got / step.inputFrameBytes;
    } else {
      // The end of the input, or no memory to go on: what is in the step plays.
      Finish(step);
    }
  }
  long long framesLeft = step.ExpectedFrames() - step.framesOut;
  int wanted = static_cast<int>(std::min<long long>(length, framesLeft * step.outputFrameBytes));
  int got = wanted > 0 ? SDL_AudioStreamGet(step.stream, out, wanted) : 0;
  if (got <= 0) return 0;
  step.framesOut += got / step.outputFrameBytes;
  return got;
}

// SDL holds back the last few hundred input frames for its resampler, and its
// flush drops them when the input happened to fill its staging buffer
// exactly: silence after the end pushes them out, and what the silence adds
// beyond the sound's own length is never read.
void WaveConverter::Finish(Step& step) {
  std::fill(step.input.begin(), step.input.end(), Uint8{0});
  const int size = static_cast<int>(step.input.size());
  const long long expectedBytes = step.ExpectedFrames() * step.outputFrameBytes;
  for (int chunk = 0; chunk < kMaxTrailingChunks; ++chunk) {
    long long have = SDL_AudioStreamAvailable(step.stream) + step.framesOut * step.outputFrameBytes;
    if (have >= expectedBytes || SDL_AudioStreamPut(step.stream, step.input.data(), size) != 0) break;
  }
  SDL_AudioStreamFlush(step.stream);
  step.flushed = true;
}

int WaveConverter::ReadWave(Uint8* out, int length) {
  Uint32 left = waveLength_ - wavePosition_;
  Uint32 size = left < static_cast<Uint32>(length) ? left : static_cast<Uint32>(length);
  SDL_memcpy(out, wave_ + wavePosition_, size);
  wavePosition_ += size;
  return static_cast<int>(size);
}
