#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/system/AccessiblePart.h"

// How the screen lies on the device's pixels: its size, in the windows'
// pixels, each `scale` x `scale` device pixels, and where it starts on the
// page, in device pixels.
struct PageLayout {
  double devicePixelRatio = 1;
  int scale = 1;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
};

// One window in the page: its own framebuffer and where it lies on the screen.
struct PageWindow {
  SDL_Surface* pixels = nullptr;
  SDL_Rect bounds{};
  bool shown = false;
  Uint32 id = 0;
  std::vector<AccessiblePart> parts;  // what the screen reader finds over it
};

// The page's one canvas, taken as a screen: every window lies in the middle
// of the page, the later ones over the earlier, and the canvas covers the
// shown ones, drawn into it here; the black page lies around it. Each pixel
// of a window covers the same whole number of the device's pixels across and
// down, the one nearest to the page's own number per CSS pixel that lets the
// largest window fit. The canvas's input goes to the window it concerns.
// Over the canvas lie the windows' parts for the screen reader, those of the
// topmost window alone taking the keyboard and the reader's presses; the
// canvas and its parts take the keyboard's focus as the piece starts and
// when the canvas is pressed.
class PageScreen {
 public:
  static PageScreen& Instance();

  // A framebuffer for a window. Raises EOutOfResources when there is no
  // memory for it.
  static SDL_Surface* NewPixels(int width, int height);

  // Puts `window` on top, in the middle, not shown yet; the first window
  // brings the canvas up, titled `utf8Title`. Raises EOutOfResources when
  // there is no canvas.
  void Add(PageWindow& window, const std::string& utf8Title);
  // Shows `window`: the canvas grows to take it in.
  void Show(PageWindow& window);
  // Takes `window` away and shows what lay under it; the last one takes the
  // canvas down.
  void Remove(PageWindow& window);
  // Puts `window` back in the middle after its size changed.
  void Recentre(PageWindow& window);
  // Draws the shown windows over `area` (screen coordinates), bottom first,
  // and puts the area on the canvas.
  void Compose(SDL_Rect area);
  // Lays the screen out anew for the page's size and pixel ratio; the page
  // calls it as they change.
  void FollowPage();
  // Puts `parts` over `window` in place of those it had.
  void SetParts(PageWindow& window, std::vector<AccessiblePart> parts);

 private:
  // Ids for the windows that lie in the canvas, far above the ones SDL gives.
  static constexpr Uint32 kFirstWindowId = 0x40000000;

  PageScreen() = default;

  static int SDLCALL RouteCanvasEvent(void* screen, SDL_Event* event);
  template <typename MouseEvent>
  bool RouteMouse(MouseEvent& event, Uint32 type, bool onCanvas);
  void PointerOver(PageWindow* window);
  void PlaceCentred(PageWindow& window);
  void CoverShownWindows();
  void PlaceParts() const;
  SDL_Rect ShownArea() const;
  SDL_Point LargestWindow() const;
  PageWindow* TopmostAt(int x, int y) const;
  PageWindow* Topmost() const;
  PageWindow* WithId(Uint32 id) const;

  SDL_Window* canvas_ = nullptr;
  Uint32 canvasId_ = 0;
  SDL_Surface* composed_ = nullptr;  // what the canvas shows
  SDL_Rect covered_{};  // where the canvas lies on the screen
  PageLayout layout_;
  std::vector<PageWindow*> stack_;  // bottom first
  Uint32 nextId_ = kFirstWindowId;
  Uint32 pressedId_ = 0;  // the window a button went down in, until it comes up
  Uint32 pointerId_ = 0;  // the window the pointer is over
};
