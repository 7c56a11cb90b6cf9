#include "platform/system/NativeWindow.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/system/Errors.h"
#include "platform/system/web/PageSize.h"

namespace {

// Ids for the windows that lie in the canvas, far above the ones SDL gives.
constexpr Uint32 kFirstPageWindowId = 0x40000000;

// One window of the page: its own framebuffer and where it lies on the canvas.
struct PageWindow {
  SDL_Surface* pixels = nullptr;
  SDL_Rect bounds{};
  bool shown = false;
  Uint32 id = 0;
};

// The canvas is the page's screen: it fills the page, black, and every window
// lies in the middle of it, the later ones over the earlier.
struct Page {
  SDL_Window* canvas = nullptr;
  SDL_Surface* screen = nullptr;  // what the canvas shows, composed here
  Uint32 canvasId = 0;
  std::vector<PageWindow*> stack;  // bottom first
  Uint32 nextId = kFirstPageWindowId;
  Uint32 pressedId = 0;  // the window a button went down in, until it comes up
  Uint32 pointerId = 0;  // the window the pointer is over
};

EM_JS(int, PageWidth, (), { return window.innerWidth; });

// Puts one rectangle of the composed screen on the canvas. SDL's own update
// would convert and put the whole canvas, every time.
EM_JS(void, PutOnCanvas, (const unsigned char* pixels, int pitch, int x, int y, int width, int height), {
  const context = Module.canvas.getContext("2d");
  const image = context.createImageData(width, height);
  const data = image.data;
  for (let row = 0; row < height; ++row) {
    let from = pixels + (y + row) * pitch + x * 4;
    let to = row * width * 4;
    for (let column = 0; column < width; ++column, from += 4, to += 4) {
      data[to] = HEAPU8[from + 2];
      data[to + 1] = HEAPU8[from + 1];
      data[to + 2] = HEAPU8[from];
      data[to + 3] = 255;
    }
  }
  context.putImageData(image, x, y);
});
EM_JS(int, PageHeight, (), { return window.innerHeight; });

Page& ThePage() {
  static Page page;
  return page;
}

SDL_Surface* MakePixels(int width, int height) {
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!pixels) throw EOutOfResources("ウィンドウを作成できません (" + std::string(SDL_GetError()) + ")");
  return pixels;
}

void PlaceCentred(PageWindow& window) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(ThePage().canvas, &width, &height);
  window.bounds.x = (width - window.bounds.w) / 2;
  window.bounds.y = (height - window.bounds.h) / 2;
}

// Draws the shown windows into the canvas over `area`, bottom first, and
// puts the area on the screen.
void Compose(SDL_Rect area) {
  Page& page = ThePage();
  SDL_Surface* screen = page.screen;
  if (!screen) return;
  SDL_Rect whole{0, 0, screen->w, screen->h};
  if (!SDL_IntersectRect(&area, &whole, &area)) return;
  SDL_FillRect(screen, &area, SDL_MapRGB(screen->format, 0, 0, 0));
  for (PageWindow* window : page.stack) {
    SDL_Rect part;
    if (!window->shown || !SDL_IntersectRect(&area, &window->bounds, &part)) continue;
    SDL_Rect from{part.x - window->bounds.x, part.y - window->bounds.y, part.w, part.h};
    SDL_BlitSurface(window->pixels, &from, screen, &part);
  }
  PutOnCanvas(static_cast<const unsigned char*>(screen->pixels), screen->pitch, area.x, area.y, area.w, area.h);
}

PageWindow* TopmostAt(int x, int y) {
  Page& page = ThePage();
  SDL_Point point{x, y};
  for (auto it = page.stack.rbegin(); it != page.stack.rend(); ++it) {
    if ((*it)->shown && SDL_PointInRect(&point, &(*it)->bounds)) return *it;
  }
  return nullptr;
}

PageWindow* WithId(Uint32 id) {
  for (PageWindow* window : ThePage().stack) {
    if (window->id == id) return window;
  }
  return nullptr;
}

PageWindow* Topmost() {
  Page& page = ThePage();
  for (auto it = page.stack.rbegin(); it != page.stack.rend(); ++it) {
    if ((*it)->shown) return *it;
  }
  return nullptr;
}

void SendLeave(Uint32 windowId) {
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  leave.window.windowID = windowId;
  leave.window.timestamp = SDL_GetTicks();
  SDL_PushEvent(&leave);
}

// The pointer is now over `window` (or over none): the window it left hears
// of it first, as a window on the desktop does.
void PointerOver(PageWindow* window) {
  Page& page = ThePage();
  Uint32 id = window ? window->id : 0;
  if (id == page.pointerId) return;
  if (page.pointerId) SendLeave(page.pointerId);
  page.pointerId = id;
}

// Hands a mouse event on the canvas to the window it concerns, in that
// window's coordinates: the one a button went down in until it comes up,
// else the topmost one under the pointer. Off every window it concerns none.
template <typename MouseEvent>
bool RouteMouse(MouseEvent& event, Uint32 type) {
  Page& page = ThePage();
  PageWindow* under = TopmostAt(event.x, event.y);
  if (type == SDL_MOUSEMOTION) PointerOver(under);
  PageWindow* target = page.pressedId ? WithId(page.pressedId) : under;
  if (!target) return false;
  if (type == SDL_MOUSEBUTTONDOWN) page.pressedId = target->id;
  if (type == SDL_MOUSEBUTTONUP) page.pressedId = 0;
  event.windowID = target->id;
  event.x -= target->bounds.x;
  event.y -= target->bounds.y;
  return true;
}

// Rewrites the canvas's events into the windows' events; an event that
// concerns no window is dropped.
int SDLCALL RouteCanvasEvents(void*, SDL_Event* event) {
  Page& page = ThePage();
  switch (event->type) {
    case SDL_MOUSEMOTION:
      return event->motion.windowID != page.canvasId || RouteMouse(event->motion, event->type);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event->button.windowID != page.canvasId || RouteMouse(event->button, event->type);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event->key.windowID != page.canvasId) return 1;
      if (PageWindow* top = Topmost()) {
        event->key.windowID = top->id;
        return 1;
      }
      return 0;
    case SDL_WINDOWEVENT:
      if (event->window.windowID != page.canvasId) return 1;
      if (event->window.event == SDL_WINDOWEVENT_LEAVE) PointerOver(nullptr);
      return 0;
    default: return 1;
  }
}

}  // namespace

void FollowPageSize() {
  Page& page = ThePage();
  if (!page.canvas) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(page.canvas, &width, &height);
  if (width == PageWidth() && height == PageHeight()) return;
  SDL_SetWindowSize(page.canvas, PageWidth(), PageHeight());
  SDL_FreeSurface(page.screen);
  page.screen = MakePixels(PageWidth(), PageHeight());
  for (PageWindow* window : page.stack) PlaceCentred(*window);
  Compose({0, 0, PageWidth(), PageHeight()});
}


struct NativeWindow::Parts {
  PageWindow window;
};

// Every window lies in the middle of the page, wherever it asks to be.
NativeWindow::NativeWindow(const std::string& utf8Title, int, int, int width, int height, Uint32)
    : parts_(std::make_unique<Parts>()) {
  Page& page = ThePage();
  PageWindow& window = parts_->window;
  window.pixels = MakePixels(width, height);
  window.id = page.nextId++;
  window.bounds = {0, 0, width, height};
  if (!page.canvas) {
    page.canvas = SDL_CreateWindow(utf8Title.c_str(), 0, 0, PageWidth(), PageHeight(), SDL_WINDOW_SHOWN);
    if (!page.canvas) {
      SDL_FreeSurface(window.pixels);
      throw EOutOfResources("ウィンドウを作成できません (" + std::string(SDL_GetError()) + ")");
    }
    page.canvasId = SDL_GetWindowID(page.canvas);
    page.screen = MakePixels(PageWidth(), PageHeight());
    SDL_SetEventFilter(&RouteCanvasEvents, nullptr);
    Compose({0, 0, PageWidth(), PageHeight()});
  }
  PlaceCentred(window);
  page.stack.push_back(&window);
}

NativeWindow::~NativeWindow() {
  Page& page = ThePage();
  PageWindow& window = parts_->window;
  std::erase(page.stack, &window);
  if (page.pressedId == window.id) page.pressedId = 0;
  if (page.pointerId == window.id) page.pointerId = 0;
  SDL_FreeSurface(window.pixels);
  if (page.stack.empty()) {
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_FreeSurface(page.screen);
    page.screen = nullptr;
    SDL_DestroyWindow(page.canvas);
    page.canvas = nullptr;
  } else if (window.shown) {
    Compose(window.bounds);
  }
}

void NativeWindow::Show() { parts_->window.shown = true; }

void NativeWindow::SetSize(int width, int height) {
  PageWindow& window = parts_->window;
  SDL_Rect before = window.bounds;
  SDL_FreeSurface(window.pixels);
  window.pixels = MakePixels(width, height);
  window.bounds.w = width;
  window.bounds.h = height;
  PlaceCentred(window);
  if (window.shown) Compose(before);
}

void NativeWindow::SetModalFor(NativeWindow&) {
  // Later windows already lie above and take the input over them.
}

SDL_Surface* NativeWindow::Surface() { return parts_->window.pixels; }

void NativeWindow::Present(const std::vector<SDL_Rect>& rects) {
  const SDL_Rect& bounds = parts_->window.bounds;
  for (const SDL_Rect& rect : rects) Compose({rect.x + bounds.x, rect.y + bounds.y, rect.w, rect.h});
}

Uint32 NativeWindow::Id() const { return parts_->window.id; }

SDL_Window* NativeWindow::Handle() const { return nullptr; }
