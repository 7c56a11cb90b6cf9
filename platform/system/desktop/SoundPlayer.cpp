#include "platform/system/SoundPlayer.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/system/FilePath.h"
#include "platform/system/SoundDevice.h"
#include "platform/system/WaveConverter.h"
#include "platform/system/desktop/BackgroundWork.h"

namespace {

// How long the end waits for the player to close its device. A stalled sound
// server or a device that blocks its writer would hold the end for ever; past
// this the player's thread is left to the end of the process.
constexpr std::chrono::milliseconds kStopWait(100);

// Players whose thread has not ended yet.
std::atomic<int> runningPlayers{0};

bool SameFormat(const SDL_AudioSpec& a, const SDL_AudioSpec& b) {
  return a.freq == b.freq && a.format == b.format && a.channels == b.channels;
}

// Everything the player's thread and SDL's device thread touch. Both threads
// hold it, so it outlives a thread that is stuck in the audio device while the
// process ends.
class PlayerState : public BackgroundWork {
 public:
  void Play(const std::string& fileName) {
    {
      std::lock_guard lock(mutex_);
      request_ = fileName;  // only the newest request matters
    }
    wake_.notify_all();
  }

 protected:
  // On the player's own thread: it starts and stops SDL's audio, which can
  // wait on a sound server, opens and closes the device, which can wait on
  // the device, and reads the files, which can wait on the disk.
  void Run() override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      Serve();
      CloseDevice();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // SDL keeps per-thread error text for threads it did not start.
    SDL_TLSCleanup();
  }

 private:
  void Serve() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (request_) {
        std::string fileName = *std::exchange(request_, std::nullopt);
        lock.unlock();
        Start(fileName);
        lock.lock();
      } else if (device_ && played_) {
        // SDL's device thread keeps waking even when paused: between chimes
        // no device is open at all.
        lock.unlock();
        CloseDevice();
        lock.lock();
      } else {
        wake_.wait(lock);
      }
    }
  }

  // A new chime cuts off the one still playing and starts from the beginning;
  // one that cannot play leaves the old one alone, and opens no device.
  void Start(const std::string& fileName) {
    const std::string path = FileSystemPath(fileName);
    const SDL_AudioSpec target = device_ ? deviceSpec_ : WantedSoundFormat();
    std::unique_ptr<WaveConverter> chime = WaveConverter::Open(path, target);
    if (!chime) return;
    if (!device_) {
      if (!OpenDevice()) return;
      if (!SameFormat(deviceSpec_, target)) chime = WaveConverter::Open(path, deviceSpec_);
      if (!chime) {
        MarkPlayed();  // the device opened for nothing
        return;
      }
    }
    SDL_LockAudioDevice(device_);
    {
      std::lock_guard lock(mutex_);
      played_ = false;
    }
    std::swap(playing_, chime);
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
  }

  bool OpenDevice() {
    device_ = OpenSoundDevice(&PlayerState::Feed, this, deviceSpec_);
    return device_ != 0;
  }

  // Stops at once: what is left of the chime is dropped, not played out.
  void CloseDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    playing_.reset();
  }

  // On SDL's device thread, with the device locked.
  static void SDLCALL Feed(void* userdata, Uint8* buffer, int length) {
    auto* state = static_cast<PlayerState*>(userdata);
    if (FillFromChime(state->playing_.get(), buffer, length)) state->MarkPlayed();
  }

  void MarkPlayed() {
    {
      std::lock_guard lock(mutex_);
      if (played_) return;
      played_ = true;
    }
    wake_.notify_all();
  }

  std::optional<std::string> request_;
  bool played_ = false;  // the chime has ended: the device may close
  // Touched on the player's thread only.
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec deviceSpec_{};
  // Also read by the device thread, and changed only under the device's lock.
  std::unique_ptr<WaveConverter> playing_;
};

}  // namespace

struct SoundPlayer::Parts {
  std::shared_ptr<PlayerState> state = std::make_shared<PlayerState>();
};

SoundPlayer::SoundPlayer() : parts_(std::make_unique<Parts>()) { BackgroundWork::Start(parts_->state, runningPlayers); }

// Stops the sound at once: what is left of the chime is dropped.
SoundPlayer::~SoundPlayer() { parts_->state->Stop(kStopWait); }

void SoundPlayer::Play(const std::string& fileName) { parts_->state->Play(fileName); }

bool SoundPlayer::AnyStillRunning() { return runningPlayers > 0; }
