#pragma once

#include "platform/system/DoubleClickSettings.h"

struct _XDisplay;

// Follows the desktop's double-click time and distance, published by its
// XSETTINGS manager, and hands them to the window system's click counting
// through SDL's hints. Until a manager is heard from, and whenever none runs,
// the defaults hold.
// It keeps an X connection of its own, so that nothing it waits for can take
// events from the windows' connection.
class DesktopSettings {
 public:
  // Applies the defaults; talks to no X server yet.
  DesktopSettings();
  ~DesktopSettings();
  DesktopSettings(const DesktopSettings&) = delete;
  DesktopSettings& operator=(const DesktopSettings&) = delete;

  // Takes what the desktop has announced since the last call, without
  // waiting. The first call, with the window system up, connects and reads
  // the settings, so that the round trips come after the first frame rather
  // than before it.
  void Poll();

 private:
  bool Connect();
  bool TakeSettingsEvents();
  void Refresh();
  void Apply(const DoubleClickSettings& settings);

  _XDisplay* display_ = nullptr;
  bool connectionTried_ = false;
  // Atoms and windows, as Xlib's XIDs.
  unsigned long selection_ = 0;
  unsigned long settingsProperty_ = 0;
  unsigned long managerMessage_ = 0;
  unsigned long manager_ = 0;
  DoubleClickSettings applied_;
};
