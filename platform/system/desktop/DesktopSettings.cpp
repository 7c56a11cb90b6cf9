#include "platform/system/desktop/DesktopSettings.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

#include "platform/system/SdlVideo.h"
#include "platform/system/desktop/X11Driver.h"
#include "platform/system/desktop/XSettings.h"

namespace {

// Far more than any desktop publishes; a larger property is taken as malformed.
constexpr long kLargestPropertyLongs = 1 << 16;

std::optional<XSettingsIntegers> ReadProperty(Display* display, Window manager, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long bytesAfter = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, manager, property, 0, kLargestPropertyLongs, False, property, &type, &format,
                         &items, &bytesAfter, &data) != Success) {
    return std::nullopt;
  }
  std::optional<XSettingsIntegers> settings;
  if (type == property && format == 8 && bytesAfter == 0) settings = ParseXSettings(data, items);
  if (data) XFree(data);
  return settings;
}

}  // namespace

DesktopSettings::DesktopSettings() { SetDoubleClickHints(applied_); }

DesktopSettings::~DesktopSettings() {
  if (display_) XCloseDisplay(display_);
}

void DesktopSettings::Poll() {
  if (!connectionTried_) {
    connectionTried_ = true;
    if (Connect()) Refresh();
    return;
  }
  if (display_ && TakeSettingsEvents()) Refresh();
}

bool DesktopSettings::Connect() {
  // Only an X desktop has these settings; other drivers keep the defaults.
  if (!VideoDriverIsX11()) return false;
  display_ = XOpenDisplay(nullptr);
  if (!display_) return false;
  int screen = DefaultScreen(display_);
  std::string selectionName = "_XSETTINGS_S" + std::to_string(screen);
  char* names[] = {selectionName.data(), const_cast<char*>("_XSETTINGS_SETTINGS"), const_cast<char*>("MANAGER")};
  Atom atoms[3] = {};
  XInternAtoms(display_, names, 3, False, atoms);
  selection_ = atoms[0];
  settingsProperty_ = atoms[1];
  managerMessage_ = atoms[2];
  // A manager that starts announces itself to the root window's structure.
  XSelectInput(display_, RootWindow(display_, screen), StructureNotifyMask);
  return true;
}

// Drains the connection; says whether the manager started, stopped or
// changed its settings meanwhile.
bool DesktopSettings::TakeSettingsEvents() {
  bool changed = false;
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    switch (event.type) {
      case ClientMessage:
        changed |= event.xclient.message_type == managerMessage_ &&
                   static_cast<Atom>(event.xclient.data.l[1]) == selection_;
        break;
      case PropertyNotify:
        changed |= event.xproperty.window == manager_ && event.xproperty.atom == settingsProperty_;
        break;
      case DestroyNotify: changed |= event.xdestroywindow.window == manager_; break;
      default: break;
    }
  }
  return changed;
}

// The server is held while the manager is looked up and read, so that its
// window cannot go away between the two: a request on a window that is gone
// would be an X error.
void DesktopSettings::Refresh() {
  XGrabServer(display_);
  manager_ = XGetSelectionOwner(display_, selection_);
  std::optional<XSettingsIntegers> settings;
  if (manager_ != None) {
    XSelectInput(display_, manager_, PropertyChangeMask | StructureNotifyMask);
    settings = ReadProperty(display_, manager_, settingsProperty_);
  }
  XUngrabServer(display_);
  XFlush(display_);
  Apply(settings ? DoubleClickSettingsFrom(*settings) : DoubleClickSettings{});
}

void DesktopSettings::Apply(const DoubleClickSettings& settings) {
  if (settings == applied_) return;
  applied_ = settings;
  SetDoubleClickHints(settings);
}
