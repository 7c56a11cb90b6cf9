/*
 * Keeps one process-wide Announcer, made on first use by StartAnnouncer, Announce or
 * ToggleSelfVoicing, and destroyed by StopAnnouncer; a call after a stop makes a fresh one.
 */
#include "platform/system/Announcement.h"

#include <optional>

#include "platform/system/Announcer.h"

namespace {

std::optional<Announcer>& TheAnnouncer() {
  static std::optional<Announcer> announcer;
  return announcer;
}

Announcer& Started() {
  if (!TheAnnouncer()) TheAnnouncer().emplace();
  return *TheAnnouncer();
}

}  // namespace

void StartAnnouncer() { Started(); }

void Announce(const std::string& text, AnnouncementKind kind) { Started().Announce(text, kind); }

bool ToggleSelfVoicing() { return Started().ToggleSelfVoicing(); }

// Resetting runs the Announcer's destructor, which stops its voice.
void StopAnnouncer() { TheAnnouncer().reset(); }

bool AnnouncerStillRunning() { return Announcer::LastStoppedLeftRunning(); }
