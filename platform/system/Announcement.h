#pragma once

#include <string>

// What the user is told of the texts that appear, for those who do not see
// them: on the desktop the program's own voice speaks them once the user has
// switched it on; in a page the browser's screen reader reads them from live
// regions. Texts are UTF-8, as they are to be spoken.

enum class AnnouncementKind {
  // A text the user moved on to; the next one makes it stale.
  Polite,
  // A message that asks for attention; it is heard whole.
  Alert,
};

// Gets the announcer ready before the first text: in a page the live regions
// must be there before anything is put into them. Nothing is spoken yet.
void StartAnnouncer();

// Returns at once, whatever the speech server does.
void Announce(const std::string& text, AnnouncementKind kind);

// Switches the program's own voice on or off and says so; returns whether it
// speaks now. In a page, which has no voice of its own, it stays off.
bool ToggleSelfVoicing();

// Stops the voice; the stop waits for a speech server only briefly.
void StopAnnouncer();

// Whether the last stop left the voice waiting on its speech server. The
// process should then end without flushing its open files: the wait holds one.
bool AnnouncerStillRunning();
