#pragma once

#include <string>

// Starts a wave file playing in the background and returns at once; a new
// sound stops the one still playing. A missing or unplayable file, or no audio
// device, is not reported: the sound just does not play.
void PlaySoundAsync(const std::string& fileName);

// Starts the player. On the desktop that is a thread of its own, which
// starts the audio subsystem, so that a sound server that does not answer
// holds no one else; the device itself opens only when a sound plays.
void StartSoundPlayer();

// Stops the sound at once and the player with it. On the desktop its thread
// closes the audio device and the audio subsystem. The stop does not wait
// while a chime starts or plays or its device closes (SDL plays two more
// buffers before a device closes, and a stalled one never does), and waits
// only briefly for an idle player. A thread it does not wait for is left
// running, and a player started later waits for that one.
void StopSoundPlayer();

// Whether the last stop left the player's thread running, perhaps stuck in
// the audio device. The process should then end without flushing its open
// files: the device may hold one whose write blocks for good (a pipe nobody
// reads, say).
bool SoundPlayerStillRunning();
