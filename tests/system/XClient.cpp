/*
 * Keeps one Xlib connection that listens on the root for the map and unmap of its children and
 * records them in order. Describe resolves a root child to the program's window with ClientOf,
 * then reads geometry, hints and properties from it. Remember keeps the latest description with a
 * class in known_, so that an unmap can still report a window already destroyed. ChangeHistory
 * syncs, drains the queue through TakeEvents, then re-describes maps that lacked a class.
 * WindowManagerFramesWindows clears known_ and history_, so only changes made after it remain.
 */
#include "XClient.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Connect retries every 20 ms until this much time has passed, then throws.
constexpr auto kConnectTimeout = std::chrono::seconds(5);

// A window can go between the event that names it and the question about it;
// that is no failure of the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Display* Connect(const std::string& displayName) {
  auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
  for (;;) {
    if (Display* display = XOpenDisplay(displayName.c_str())) return display;
    if (std::chrono::steady_clock::now() >= deadline) throw std::runtime_error("cannot connect to " + displayName);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Copies nitems bytes as given, with no terminator needed, and frees the value. A property with no
// value gives an empty string.
std::string TextOf(const XTextProperty& property) {
  std::string text;
  if (property.value) {
    text.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  }
  return text;
}

// Counts the zero bits below the mask. For example, 0xff0000 gives 16; a zero mask gives 0.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// For example, pixel 0x12ab34 with mask 0x00ff00 gives (0xab00 >> 8) = 0xab.
std::uint8_t Component(unsigned long pixel, unsigned long mask) {
  return static_cast<std::uint8_t>((pixel & mask) >> ShiftOf(mask));
}

}  // namespace

XClient::XClient(const std::string& displayName) : display_(Connect(displayName)) {
  // Installed for the whole process, so a request about a window that has vanished returns a
  // failure instead of ending the test.
  XSetErrorHandler(IgnoreXError);
  // SubstructureNotify on the root reports the MapNotify and UnmapNotify of every root child.
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  // The sync puts the selection into effect before the constructor returns, so no later map is
  // missed.
  XSync(display_, False);
}

XClient::~XClient() { XCloseDisplay(display_); }

std::optional<std::vector<unsigned long>> XClient::PropertyLongs(Window window, const char* property, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Asks for at most 64 32-bit items from offset 0. If the property exists with another type, Xlib
  // returns its real type but no items, so the caller gets an empty list rather than nothing.
  if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 64, False, type, &actualType,
                         &format, &items, &after, &data) != Success ||
      actualType == None) {
    if (data) XFree(data);
    return std::nullopt;
  }
  // Xlib hands 32-bit items over as longs.
  std::vector<unsigned long> longs;
  // Only format-32 data is copied; 8- or 16-bit data gives an empty list.
  if (format == 32 && data) longs.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + items);
  if (data) XFree(data);
  return longs;
}

// The window inside a frame that carries WM_STATE, which a window manager
// sets on the windows it manages; without a manager, the window itself.
Window XClient::ClientOf(Window topLevel) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window client = topLevel;
  // If the query fails, for example because the window is gone, the window itself is the answer.
  if (!XQueryTree(display_, topLevel, &root, &parent, &children, &count)) return client;
  // Searches depth first and stops at the first child that carries WM_STATE or has such a
  // descendant. A frame F holding C with WM_STATE gives C.
  for (unsigned int i = 0; i < count && client == topLevel; ++i) {
    if (PropertyLongs(children[i], "WM_STATE", AnyPropertyType)) {
      client = children[i];
    } else if (Window inner = ClientOf(children[i]); inner != children[i]) {
      client = inner;
    }
  }
  if (children) XFree(children);
  return client;
}

std::vector<std::string> XClient::AtomListProperty(Window window, const char* property) {
  std::vector<std::string> names;
  for (unsigned long atom : PropertyLongs(window, property, XA_ATOM).value_or(std::vector<unsigned long>{})) {
    // Atoms the server cannot name are skipped; an absent property gives no names.
    if (char* name = XGetAtomName(display_, atom)) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

XClient::WindowInfo XClient::Describe(Window topLevel) {
  WindowInfo info;
  info.frame = topLevel;
  Window window = ClientOf(topLevel);
  info.id = window;
  XWindowAttributes frame{};
  XWindowAttributes attributes{};
  // If either window has gone, only id and frame are set, with an empty class, which Remember and
  // ChangeHistory treat as not yet described.
  if (!XGetWindowAttributes(display_, topLevel, &frame) || !XGetWindowAttributes(display_, window, &attributes)) {
    return info;
  }
  info.frameX = frame.x;
  info.frameY = frame.y;
  Window child = 0;
  // The attributes give x and y relative to the parent, which is a frame under a manager, so the
  // client's origin is translated to root coordinates.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &info.x, &info.y, &child);
  info.width = attributes.width;
  info.height = attributes.height;
  info.viewable = attributes.map_state == IsViewable;
  info.types = AtomListProperty(window, "_NET_WM_WINDOW_TYPE");
  info.states = AtomListProperty(window, "_NET_WM_STATE");
  Window owner = 0;
  if (XGetTransientForHint(display_, window, &owner)) info.transientFor = owner;
  Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  std::vector<unsigned long> motifHints = PropertyLongs(window, "_MOTIF_WM_HINTS", motif).value_or(std::vector<unsigned long>{});
  // Bit 0 of the first long says that the second long holds the functions.
  if (motifHints.size() >= 2 && (motifHints[0] & 1)) info.motifFunctions = motifHints[1];
  XClassHint classHint{};
  if (XGetClassHint(display_, window, &classHint)) {
    info.className = classHint.res_class ? classHint.res_class : "";
    XFree(classHint.res_name);
    XFree(classHint.res_class);
  }
  XTextProperty text{};
  if (XGetWMName(display_, window, &text)) info.name = TextOf(text);
  // Cleared so that a failed icon-name read cannot reuse the name's freed value.
  text = {};
  if (XGetWMIconName(display_, window, &text)) info.iconName = TextOf(text);
  XSizeHints hints{};
  long supplied = 0;
  // Each pair is set only when its flag was supplied, so an absent hint stays empty.
  if (XGetWMNormalHints(display_, window, &hints, &supplied)) {
    if (hints.flags & PMinSize) {
      info.minWidth = hints.min_width;
      info.minHeight = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
      info.maxWidth = hints.max_width;
      info.maxHeight = hints.max_height;
    }
  }
  return info;
}

std::vector<XClient::WindowInfo> XClient::TopLevelWindows() {
  // Windows are described as they are mapped, while they are still there.
  ChangeHistory();
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<WindowInfo> windows;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return windows;
  for (unsigned int i = 0; i < count; ++i) {
    // XQueryTree lists the children from the bottom of the stack to the top, which gives the order
    // of the result.
    windows.push_back(Describe(children[i]));
    Remember(windows.back());
  }
  if (children) XFree(children);
  return windows;
}

// A window listed here may be gone by the time its map is taken from the
// queue, and can be described then only as it was seen here.
const XClient::WindowInfo& XClient::Remember(const WindowInfo& info) {
  // Windows are matched by frame, the root child that map and unmap events name.
  auto it = std::find_if(known_.begin(), known_.end(), [&info](const WindowInfo& w) { return w.frame == info.frame; });
  if (it == known_.end()) return known_.emplace_back(info);
  // A description without a class, such as one taken from a vanished window, never overwrites one
  // with a class.
  if (!info.className.empty()) *it = info;
  return *it;
}

void XClient::TakeEvents() {
  // Takes only events already queued, never blocking for more.
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    // A client withdrawing its window also sends the root a copy of the
    // unmap; the server's own report is the one that counts.
    if (event.xany.send_event) continue;
    if (event.type == MapNotify) {
      // Described at once, because the window may be destroyed before the next look.
      history_.push_back({Change::Mapped, Remember(Describe(event.xmap.window))});
    } else if (event.type == UnmapNotify) {
      Window window = event.xunmap.window;
      auto it = std::find_if(known_.begin(), known_.end(), [window](const WindowInfo& w) { return w.frame == window; });
      WindowInfo info;
      info.id = window;
      info.frame = window;
      // An unmap of a window never seen carries only its id and frame.
      if (it != known_.end()) info = *it;
      history_.push_back({Change::Unmapped, info});
    }
  }
}

// A window manager may map its frame before it has put the window inside;
// such a frame is described again once the window is there.
const std::vector<XClient::WindowChange>& XClient::ChangeHistory() {
  // The sync makes the server deliver every event caused so far into the queue before it is
  // drained.
  XSync(display_, False);
  TakeEvents();
  for (WindowChange& change : history_) {
    // Only maps still lacking a class are described again. known_ is updated as well, so a later
    // unmap reports the class.
    if (change.change != Change::Mapped || !change.window.className.empty()) continue;
    WindowInfo info = Describe(change.window.frame);
    if (info.className.empty()) continue;
    change.window = info;
    for (WindowInfo& known : known_) {
      if (known.frame == info.frame) known = info;
    }
  }
  return history_;
}

RgbImage XClient::Capture(int x, int y, int width, int height) {
  auto destroy = [](XImage* image) { XDestroyImage(image); };
  std::unique_ptr<XImage, decltype(destroy)> image(
      XGetImage(display_, DefaultRootWindow(display_), x, y, width, height, AllPlanes, ZPixmap), destroy);
  if (!image) throw std::runtime_error("cannot read the screen");
  RgbImage pixels(width, height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      unsigned long pixel = XGetPixel(image.get(), column, row);
      // Each channel is the pixel's bits under that mask, shifted down; under 8-bit masks the
      // values are 0 to 255.
      pixels.Set(column, row,
                 {Component(pixel, image->red_mask), Component(pixel, image->green_mask),
                  Component(pixel, image->blue_mask)});
    }
  }
  return pixels;
}

void XClient::SendDeleteWindow(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  // data.l[1] carries the event's timestamp, here CurrentTime.
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  // Flushes without waiting for a reply.
  XFlush(display_);
}

void XClient::DropFocus() {
  // Focus goes to None with no revert, and the sync makes it take effect before the call returns.
  XSetInputFocus(display_, None, RevertToNone, CurrentTime);
  XSync(display_, False);
}

bool XClient::WindowManagerFramesWindows(std::chrono::milliseconds timeout) {
  Window rootWindow = DefaultRootWindow(display_);
  // A 10 by 10 probe at the screen's corner. It counts as framed once its parent is no longer the
  // root; the tree is polled every 10 ms.
  Window probe = XCreateSimpleWindow(display_, rootWindow, 0, 0, 10, 10, 0, 0, 0);
  XMapWindow(display_, probe);
  XSync(display_, False);
  auto deadline = std::chrono::steady_clock::now() + timeout;
  bool framed = false;
  while (!framed && std::chrono::steady_clock::now() < deadline) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, probe, &root, &parent, &children, &count)) framed = parent != rootWindow;
    if (children) XFree(children);
    if (!framed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XDestroyWindow(display_, probe);
  XSync(display_, False);
  // Drains the probe's map and unmap. The clears then drop them, together with every change
  // recorded before this call.
  TakeEvents();
  known_.clear();
  history_.clear();
  return framed;
}

void XClient::CoverAndUncover(int x, int y, int width, int height) {
  XSetWindowAttributes attributes{};
  // Override-redirect keeps a window manager from framing or moving the cover.
  attributes.override_redirect = True;
  // The server's screen is 24-bit true colour: the pixel value is the colour.
  attributes.background_pixel = static_cast<unsigned long>(kCoverColour.r) << 16 |
                                static_cast<unsigned long>(kCoverColour.g) << 8 | kCoverColour.b;
  Window cover = XCreateWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, cover);
  // The sync makes the cover appear before it is destroyed, so its removal exposes the rectangle
  // below.
  XSync(display_, False);
  XDestroyWindow(display_, cover);
  XSync(display_, False);
}
