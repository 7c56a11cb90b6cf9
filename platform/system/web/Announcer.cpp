#include "platform/system/Announcer.h"

#include <emscripten.h>

// A page is read to its user by the browser's screen reader, which follows
// live regions: a polite one for the monologue, which waits for the reader
// to finish what it is saying, and an alert for the error box. Both are made
// when the page starts, since a reader may not notice a region that appears
// together with its first text. Each text goes in as a new paragraph, so the
// same text twice is read twice.

namespace {

EM_JS(void, MakeLiveRegions, (), {
  const hidden = "position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;"
      + "overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap";
  const make = (id, attribute, value) => {
    if (document.getElementById(id)) return;
    const region = document.createElement("div");
    region.id = id;
    region.lang = "ja";
    region.style.cssText = hidden;
    region.setAttribute(attribute, value);
    document.body.appendChild(region);
  };
  make("sketch-announcement", "aria-live", "polite");
  make("sketch-alert", "role", "alert");
});

EM_JS(void, PutInRegion, (const char* id, const char* utf8), {
  const region = document.getElementById(UTF8ToString(id));
  if (!region) return;
  const paragraph = document.createElement("p");
  paragraph.textContent = UTF8ToString(utf8);
  region.replaceChildren(paragraph);
});

}  // namespace

struct Announcer::Parts {};

Announcer::Announcer() : parts_(std::make_unique<Parts>()) { MakeLiveRegions(); }

Announcer::~Announcer() = default;

void Announcer::Announce(const std::string& text, AnnouncementKind kind) {
  if (text.empty()) return;
  PutInRegion(kind == AnnouncementKind::Alert ? "sketch-alert" : "sketch-announcement", text.c_str());
}

// The page has no voice of its own: the reader speaks its live regions.
bool Announcer::ToggleSelfVoicing() { return false; }

// Nothing of the page's announcer outlives its stop.
bool Announcer::LastStoppedLeftRunning() { return false; }
