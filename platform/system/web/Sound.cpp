#include "platform/system/Sound.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <memory>
#include <optional>

#include "platform/system/FilePath.h"
#include "platform/system/SoundDevice.h"
#include "platform/system/WaveConverter.h"

// A page has no threads to spare and a sound server that never blocks: the
// device opens once, on the page's own thread, and the browser calls for its
// buffers between the page's turns. A browser lets sound start only after
// the first click on the page; until then a chime is silent, as one that
// cannot play.

namespace {

EM_JS(int, AudioIsRunning, (), {
  const sdl = Module["SDL2"];
  return sdl && sdl.audioContext && sdl.audioContext.state === "running" ? 1 : 0;
});

class SoundPlayer {
 public:
  SoundPlayer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    device_ = OpenSoundDevice(&SoundPlayer::Feed, this, deviceSpec_);
  }

  ~SoundPlayer() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // A new chime cuts off the one still playing; one that cannot play leaves
  // the old one alone.
  void Play(const std::string& fileName) {
    if (!device_ || !AudioIsRunning()) return;
    std::unique_ptr<WaveConverter> chime = WaveConverter::Open(FileSystemPath(fileName), deviceSpec_);
    if (!chime) return;
    playing_ = std::move(chime);
    SDL_PauseAudioDevice(device_, 0);
  }

 private:
  static void SDLCALL Feed(void* userdata, Uint8* buffer, int length) {
    auto* player = static_cast<SoundPlayer*>(userdata);
    if (FillFromChime(player->playing_.get(), buffer, length)) player->playing_.reset();
  }

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec deviceSpec_{};
  std::unique_ptr<WaveConverter> playing_;
};

std::optional<SoundPlayer>& Player() {
  static std::optional<SoundPlayer> player;
  return player;
}

}  // namespace

void StartSoundPlayer() {
  if (!Player()) Player().emplace();
}

void PlaySoundAsync(const std::string& fileName) {
  StartSoundPlayer();
  Player()->Play(fileName);
}

void StopSoundPlayer() { Player().reset(); }

bool SoundPlayerStillRunning() { return false; }
