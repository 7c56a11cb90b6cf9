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

// How long a stop waits for a player that holds no device to quit SDL's
// audio: a sound server that does not answer would hold it for ever; past
// this the player's thread is left running.
constexpr std::chrono::milliseconds kStopWait(100);

// One player at a time has SDL's audio, from starting it to quitting it, as
// SDL counts the users of its subsystems without a lock: a new player waits
// for the one stopped before it, which may still be closing its device.
std::mutex audioInUse;

// Whether the player stopped last was left running.
std::atomic<bool> lastStoppedLeftRunning{false};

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

  // A busy thread is not waited for: SDL plays two more buffers of a device
  // before it closes it, a stalled device never closes, and a chime's file
  // can keep its reader waiting. It closes its device on its own time.
  bool Busy() const override { return busy_; }

 protected:
  // On the player's own thread: it starts and stops SDL's audio, which can
  // wait on a sound server, opens and closes the device, which can wait on
  // the device, and reads the files, which can wait on the disk.
  void Run() override {
    std::lock_guard audio(audioInUse);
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
        busy_ = true;
        lock.unlock();
        StartOrDrop(fileName);
        lock.lock();
        busy_ = device_ != 0;
      } else if (device_ && played_) {
        // SDL's device thread keeps waking even when paused: between chimes
        // no device is open at all.
        lock.unlock();
        CloseDevice();
        lock.lock();
        busy_ = false;
      } else {
        wake_.wait(lock);
      }
    }
  }

  // A chime that cannot be made ready, for want of memory say, is dropped as
  // one whose file cannot be read: a chime is never reported, and nothing on
  // this thread could report it. A device opened for it closes again.
  void StartOrDrop(const std::string& fileName) noexcept {
    try {
      Start(fileName);
    } catch (...) {
      if (device_ && !playing_) MarkPlayed();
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
  bool busy_ = false;  // starting a chime, playing one, or closing its device
  // Touched on the player's thread only.
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec deviceSpec_{};
  // Also read by the device thread, and changed only under the device's lock.
  std::unique_ptr<WaveConverter> playing_;
};

}  // namespace

// The player's thread is never joined: it may be stuck in the audio device.
struct SoundPlayer::Parts {
  std::shared_ptr<PlayerState> state = std::make_shared<PlayerState>();
};

SoundPlayer::SoundPlayer() : parts_(std::make_unique<Parts>()) { BackgroundWork::Start(parts_->state); }

SoundPlayer::~SoundPlayer() { lastStoppedLeftRunning = !parts_->state->Stop(kStopWait); }

void SoundPlayer::Play(const std::string& fileName) { parts_->state->Play(fileName); }

bool SoundPlayer::LastStoppedLeftRunning() { return lastStoppedLeftRunning; }
