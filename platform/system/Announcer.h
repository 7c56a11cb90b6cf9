#pragma once

#include <memory>
#include <string>

#include "platform/system/Announcement.h"

// What tells the user the texts of Announcement.h, one for each target: on
// the desktop a voice of the program's own through speech-dispatcher, on a
// thread of its own; in a page the page's live regions.
class Announcer {
 public:
  Announcer();
  // Stops the voice at once; a speech server that does not answer is waited
  // for only briefly.
  ~Announcer();
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

  void Announce(const std::string& text, AnnouncementKind kind);
  bool ToggleSelfVoicing();

  // Whether the announcer stopped last was left waiting on its speech server.
  static bool LastStoppedLeftRunning();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
