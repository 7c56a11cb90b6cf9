#include "platform/system/SoundPlayer.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <memory>

#include "platform/system/FilePath.h"
#include "platform/system/SoundDevice.h"
#include "platform/system/WaveConverter.h"

// A page has no threads to spare and a sound server that never blocks: the
// device opens on the page's own thread, and the browser calls for its
// buffers between the page's turns. A browser lets sound start only after
// the first press on the page, so the device opens then, inside that press,
// and costs nothing before; until then a chime is silent, as one that cannot
// play. Between chimes the browser's audio rests, after a second of silence.

namespace {

// About a second of device buffers (see SoundDevice.cpp).
constexpr int kSilentBuffersBeforeRest = 24;

// Calls `pressed` with `parts` once, on the first press or key that lets the
// page sound (a finger's only as it lifts); a null `pressed` stops watching.
using PressHandler = void (*)(void*);
EM_JS(void, WatchForFirstPress, (PressHandler pressed, void* parts), {
  const kEvents = ["pointerdown", "pointerup", "keydown", "touchend"];
  const stop = () => {
    if (Module.firstPress) kEvents.forEach((type) => removeEventListener(type, Module.firstPress, true));
    Module.firstPress = null;
  };
  stop();
  if (!pressed) return;
  Module.firstPress = () => {
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    stop();
    dynCall("vi", pressed, [parts]);
  };
  kEvents.forEach((type) => addEventListener(type, Module.firstPress, true));
});

// The browser's audio, which SDL's device plays through, runs or rests.
EM_JS(void, SetAudioRunning, (bool running), {
  const context = Module["SDL2"] && Module["SDL2"].audioContext;
  if (context) running ? context.resume() : context.suspend();
});

}  // namespace

struct SoundPlayer::Parts {
  static void SDLCALL Feed(void* userdata, Uint8* buffer, int length) {
    auto* parts = static_cast<Parts*>(userdata);
    if (!FillFromChime(parts->playing.get(), buffer, length)) return;
    parts->playing.reset();
    if (++parts->silentBuffers == kSilentBuffersBeforeRest) SetAudioRunning(false);
  }

  // Inside the press, where the browser lets the page's audio start.
  static void PagePressed(void* userdata) {
    auto* parts = static_cast<Parts*>(userdata);
    parts->device = OpenSoundDevice(&Parts::Feed, parts, parts->deviceSpec);
    if (!parts->device) return;
    SDL_PauseAudioDevice(parts->device, 0);
    SetAudioRunning(true);
  }

  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec deviceSpec{};
  std::unique_ptr<WaveConverter> playing;
  int silentBuffers = 0;
};

SoundPlayer::SoundPlayer() : parts_(std::make_unique<Parts>()) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  WatchForFirstPress(&Parts::PagePressed, parts_.get());
}

SoundPlayer::~SoundPlayer() {
  WatchForFirstPress(nullptr, nullptr);
  if (parts_->device) SDL_CloseAudioDevice(parts_->device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::Play(const std::string& fileName) {
  if (!parts_->device) return;
  std::unique_ptr<WaveConverter> chime = WaveConverter::Open(FileSystemPath(fileName), parts_->deviceSpec);
  if (!chime) return;
  parts_->playing = std::move(chime);
  parts_->silentBuffers = 0;
  SetAudioRunning(true);
}

// Nothing of the page's player outlives its stop.
bool SoundPlayer::LastStoppedLeftRunning() { return false; }
