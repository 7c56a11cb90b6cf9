/*
 * Holds one process-wide SoundPlayer, made on demand and reset to stop it, and rethrows any
 * failure its thread left behind.
 */
#include "platform/system/Sound.h"

#include <exception>
#include <optional>

#include "platform/system/SoundPlayer.h"

namespace {

std::optional<SoundPlayer>& Player() {
  static std::optional<SoundPlayer> player;
  return player;
}

}  // namespace

void StartSoundPlayer() {
  if (!Player()) Player().emplace();
}

void PlaySoundAsync(const std::string& fileName) {
  // Runs first, so a sound played after a stop brings up a new player.
  StartSoundPlayer();
  Player()->Play(fileName);
}

void StopSoundPlayer() { Player().reset(); }

void RaiseSoundPlayerFailure() {
  if (std::exception_ptr failure = SoundPlayer::TakeFailure()) std::rethrow_exception(failure);
}

bool SoundPlayerStillRunning() { return SoundPlayer::AnyStillRunning(); }
