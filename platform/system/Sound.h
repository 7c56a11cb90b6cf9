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
// closes the audio device and the audio subsystem; the stop waits for that
// only briefly, since a stalled device can hold it for ever, and the thread
// is then left running.
void StopSoundPlayer();

// Raises, on the calling thread, an error that ended the player's thread, so
// that it ends the program as any error does that nothing caught; nothing
// when none did. The message loop calls it on every turn.
void RaiseSoundPlayerFailure();

// Whether a stopped player's thread is still inside the audio device. The
// process should then end without flushing its open files: the device may
// hold one whose write blocks for good (a pipe nobody reads, say).
bool SoundPlayerStillRunning();
