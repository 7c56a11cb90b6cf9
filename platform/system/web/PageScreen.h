#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

// One window in the page: its own framebuffer and where it lies on the canvas.
struct PageWindow {
  SDL_Surface* pixels = nullptr;
  SDL_Rect bounds{};
  bool shown = false;
  Uint32 id = 0;
};

// The page's one canvas, taken as a screen: it fills the page, black, and
// every window lies in the middle of it, the later ones over the earlier,
// drawn into it here. The canvas's input goes to the window it concerns.
class PageScreen {
 public:
  static PageScreen& Instance();

  // A framebuffer for a window, or for the whole canvas, in the canvas's
  // format. Raises EOutOfResources when there is no memory for it.
  static SDL_Surface* NewPixels(int width, int height);

  // Puts `window` on top, in the middle; the first window brings the canvas
  // up, titled `utf8Title`. Raises EOutOfResources when there is no canvas.
  void Add(PageWindow& window, const std::string& utf8Title);
  // Takes `window` away and shows what lay under it; the last one takes the
  // canvas down.
  void Remove(PageWindow& window);
  // Puts `window` back in the middle after its size changed.
  void Recentre(PageWindow& window);
  // Draws the shown windows over `area` (canvas coordinates), bottom first,
  // and puts the area on the canvas.
  void Compose(SDL_Rect area);
  // Keeps the canvas as large as the page; called on every idle turn.
  void FollowPageSize();

 private:
  // Ids for the windows that lie in the canvas, far above the ones SDL gives.
  static constexpr Uint32 kFirstWindowId = 0x40000000;

  PageScreen() = default;

  static int SDLCALL RouteCanvasEvent(void* screen, SDL_Event* event);
  template <typename MouseEvent>
  bool RouteMouse(MouseEvent& event, Uint32 type);
  void PointerOver(PageWindow* window);
  void PlaceCentred(PageWindow& window);
  PageWindow* TopmostAt(int x, int y) const;
  PageWindow* Topmost() const;
  PageWindow* WithId(Uint32 id) const;

  SDL_Window* canvas_ = nullptr;
  Uint32 canvasId_ = 0;
  SDL_Surface* composed_ = nullptr;  // what the canvas shows
  std::vector<PageWindow*> stack_;  // bottom first
  Uint32 nextId_ = kFirstWindowId;
  Uint32 pressedId_ = 0;  // the window a button went down in, until it comes up
  Uint32 pointerId_ = 0;  // the window the pointer is over
};
