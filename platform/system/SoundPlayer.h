#pragma once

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

  // Whether the player stopped last was left running, perhaps stuck in the
  // audio device for good.
  static bool LastStoppedLeftRunning();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
