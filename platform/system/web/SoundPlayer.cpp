#include "platform/system/SoundPlayer.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <memory>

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

}  // namespace

struct SoundPlayer::Parts {
  static void SDLCALL Feed(void* userdata, Uint8* buffer, int length) {
    auto* parts = static_cast<Parts*>(userdata);
    if (FillFromChime(parts->playing.get(), buffer, length)) parts->playing.reset();
  }

  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec deviceSpec{};
  std::unique_ptr<WaveConverter> playing;
};

SoundPlayer::SoundPlayer() : parts_(std::make_unique<Parts>()) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  parts_->device = OpenSoundDevice(&Parts::Feed, parts_.get(), parts_->deviceSpec);
}

SoundPlayer::~SoundPlayer() {
  if (parts_->device) SDL_CloseAudioDevice(parts_->device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::Play(const std::string& fileName) {
  if (!parts_->device || !AudioIsRunning()) return;
  std::unique_ptr<WaveConverter> chime = WaveConverter::Open(FileSystemPath(fileName), parts_->deviceSpec);
  if (!chime) return;
  parts_->playing = std::move(chime);
  SDL_PauseAudioDevice(parts_->device, 0);
}

// Nothing of the page's player outlives its stop.
bool SoundPlayer::AnyStillRunning() { return false; }

// The page's player works on its caller's thread: its errors reach the caller.
std::exception_ptr SoundPlayer::TakeFailure() { return nullptr; }
