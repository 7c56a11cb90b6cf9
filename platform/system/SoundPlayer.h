#pragma once

#include <exception>
#include <memory>
#include <string>

// What plays the chimes of Sound.h, one for each target: on the desktop it
// works on a thread of its own, in a page on the page's thread.
class SoundPlayer {
 public:
  // Starts the audio subsystem, or has it started.
  SoundPlayer();
  // Stops the sound at once, and the player with it.
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // A new chime cuts off the one still playing; one that cannot play leaves
  // the old one alone.
  void Play(const std::string& fileName);

  // Whether a stopped player is still inside the audio device.
  static bool AnyStillRunning();

  // An error that ended a player's own thread, handed over once; null if none.
  // Taking it wakes nobody: the player wakes the message loop when it fails.
  static std::exception_ptr TakeFailure();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
