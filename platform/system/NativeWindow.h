#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system/AccessiblePart.h"

// A top-level window of the window system, drawn through a framebuffer and
// presented by rectangles. On the desktop each is an SDL window of its own.
// A page has one canvas: the first window is the canvas, and every later one
// lies over it (centred when asked to be), drawn into the canvas with the
// page's input routed to the topmost window under the pointer.
class NativeWindow {
 public:
  // Made hidden, at (x, y) or SDL_WINDOWPOS_CENTERED. Raises
  // EOutOfResources when the window system refuses it.
  NativeWindow(const std::string& utf8Title, int x, int y, int width, int height, Uint32 flags);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  void Show();
  void SetSize(int width, int height);
  // Keeps the window above `owner` and ahead of it for input.
  void SetModalFor(NativeWindow& owner);

  // Where to draw: the window's framebuffer, or nothing when the window
  // system has none to give.
  SDL_Surface* Surface();
  // Puts what was drawn in these rectangles on the screen.
  void Present(const std::vector<SDL_Rect>& rects);

  // Tells assistive technology what the window's parts are, in place of
  // what it was told before. On the desktop the program speaks for itself
  // (Announcement.h); a page shows each part to the browser's screen reader
  // over the canvas.
  void SetAccessibleParts(std::vector<AccessiblePart> parts);

  // The id SDL's events carry for this window.
  Uint32 Id() const;
  // The SDL window behind it, for what only SDL does (an icon, a title);
  // nothing for a window that lies in a page's canvas.
  SDL_Window* Handle() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
