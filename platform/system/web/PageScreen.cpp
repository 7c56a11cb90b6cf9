#include "platform/system/web/PageScreen.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/system/Errors.h"

namespace {

// The page's layout size, which a pinch-zoom leaves as it is; the window's
// inner size would follow the zoom on some phones.
EM_JS(int, PageWidth, (), { return document.documentElement.clientWidth; });
EM_JS(int, PageHeight, (), { return document.documentElement.clientHeight; });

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

// Whether the browser has taken the finger on the page for itself: a second
// finger (a pinch) or a pan of the zoomed page, which it reports as a cancel.
// Watched ahead of SDL, which hears of neither.
EM_JS(void, WatchTouchesTakenByBrowser, (), {
  if (Module.touchTaken !== undefined) return;
  Module.touchTaken = false;
  const options = { capture: true, passive: true };
  document.addEventListener("touchstart", (event) => { Module.touchTaken = event.touches.length > 1; }, options);
  document.addEventListener("touchcancel", () => { Module.touchTaken = true; }, options);
  document.addEventListener("pointercancel", (event) => {
    if (event.pointerType === "touch") Module.touchTaken = true;
  }, options);
});
EM_JS(bool, TouchTakenByBrowser, (), { return !!Module.touchTaken; });

[[noreturn]] void RaiseNoWindow() {
  throw EOutOfResources("ウィンドウを作成できません (" + std::string(SDL_GetError()) + ")");
}

void SendLeave(Uint32 windowId) {
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  leave.window.windowID = windowId;
  leave.window.timestamp = SDL_GetTicks();
  SDL_PushEvent(&leave);
}

}  // namespace

PageScreen& PageScreen::Get() {
  static PageScreen screen;
  return screen;
}

SDL_Surface* PageScreen::NewPixels(int width, int height) {
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
  if (!pixels) RaiseNoWindow();
  return pixels;
}

void PageScreen::Add(PageWindow& window, const std::string& utf8Title) {
  if (!canvas_) {
    SDL_Surface* composed = NewPixels(PageWidth(), PageHeight());
    canvas_ = SDL_CreateWindow(utf8Title.c_str(), 0, 0, composed->w, composed->h, SDL_WINDOW_SHOWN);
    if (!canvas_) {
      SDL_FreeSurface(composed);
      RaiseNoWindow();
    }
    canvasId_ = SDL_GetWindowID(canvas_);
    composed_ = composed;
    SDL_SetEventFilter(&PageScreen::RouteCanvasEvent, this);
    WatchTouchesTakenByBrowser();
    Compose({0, 0, composed_->w, composed_->h});
  }
  window.id = nextId_++;
  PlaceCentred(window);
  stack_.push_back(&window);
}

void PageScreen::Remove(PageWindow& window) {
  std::erase(stack_, &window);
  if (pressedId_ == window.id) pressedId_ = 0;
  if (pointerId_ == window.id) pointerId_ = 0;
  if (stack_.empty()) {
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_FreeSurface(composed_);
    composed_ = nullptr;
    SDL_DestroyWindow(canvas_);
    canvas_ = nullptr;
  } else if (window.shown) {
    Compose(window.bounds);
  }
}

void PageScreen::Recentre(PageWindow& window) {
  const SDL_Rect before = window.bounds;
  PlaceCentred(window);
  // Where it lies now, it paints and presents itself.
  if (window.shown) Compose(before);
}

void PageScreen::Compose(SDL_Rect area) {
  if (!composed_) return;
  const SDL_Rect whole{0, 0, composed_->w, composed_->h};
  if (!SDL_IntersectRect(&area, &whole, &area)) return;
  SDL_FillRect(composed_, &area, SDL_MapRGB(composed_->format, 0, 0, 0));
  for (PageWindow* window : stack_) {
    SDL_Rect part;
    if (!window->shown || !SDL_IntersectRect(&area, &window->bounds, &part)) continue;
    SDL_Rect from{part.x - window->bounds.x, part.y - window->bounds.y, part.w, part.h};
    SDL_BlitSurface(window->pixels, &from, composed_, &part);
  }
  PutOnCanvas(static_cast<const unsigned char*>(composed_->pixels), composed_->pitch, area.x, area.y, area.w,
              area.h);
}

void PageScreen::FollowPageSize() {
  if (!canvas_) return;
  const int width = PageWidth();
  const int height = PageHeight();
  if (width == composed_->w && height == composed_->h) return;
  SDL_SetWindowSize(canvas_, width, height);
  SDL_Surface* resized = NewPixels(width, height);
  SDL_FreeSurface(composed_);
  composed_ = resized;
  for (PageWindow* window : stack_) PlaceCentred(*window);
  Compose({0, 0, width, height});
}

// Rewrites the canvas's events into the windows' events; an event that
// concerns no window is dropped.
int SDLCALL PageScreen::RouteCanvasEvent(void* screen, SDL_Event* event) {
  auto& self = *static_cast<PageScreen*>(screen);
  switch (event->type) {
    case SDL_MOUSEMOTION:
      return event->motion.windowID != self.canvasId_ || self.RouteMouse(event->motion, event->type);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event->button.windowID != self.canvasId_ || self.RouteMouse(event->button, event->type);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event->key.windowID != self.canvasId_) return 1;
      if (PageWindow* top = self.Topmost()) {
        event->key.windowID = top->id;
        return 1;
      }
      return 0;
    case SDL_WINDOWEVENT:
      if (event->window.windowID != self.canvasId_) return 1;
      if (event->window.event == SDL_WINDOWEVENT_LEAVE) self.PointerOver(nullptr);
      return 0;
    default: return 1;
  }
}

// Hands a mouse event on the canvas to the window it concerns, in that
// window's coordinates: the one a button went down in until it comes up,
// else the topmost one under the pointer. Off every window it concerns none.
template <typename MouseEvent>
bool PageScreen::RouteMouse(MouseEvent& event, Uint32 type) {
  PageWindow* under = TopmostAt(event.x, event.y);
  if (type == SDL_MOUSEMOTION) PointerOver(under);
  PageWindow* target = pressedId_ ? WithId(pressedId_) : under;
  if (!target) return false;
  if (type == SDL_MOUSEBUTTONDOWN) pressedId_ = target->id;
  if (type == SDL_MOUSEBUTTONUP) pressedId_ = 0;
  event.windowID = target->id;
  event.x -= target->bounds.x;
  event.y -= target->bounds.y;
  // A pinch or a pan is no tap: its finger lifts off every window.
  if (type == SDL_MOUSEBUTTONUP && event.which == SDL_TOUCH_MOUSEID && TouchTakenByBrowser()) {
    event.x = event.y = -1;
  }
  return true;
}

// The pointer is now over `window` (or over none): the window it left hears
// of it first, as a window on the desktop does.
void PageScreen::PointerOver(PageWindow* window) {
  const Uint32 id = window ? window->id : 0;
  if (id == pointerId_) return;
  if (pointerId_) SendLeave(pointerId_);
  pointerId_ = id;
}

void PageScreen::PlaceCentred(PageWindow& window) {
  if (!composed_) return;
  window.bounds.x = (composed_->w - window.bounds.w) / 2;
  window.bounds.y = (composed_->h - window.bounds.h) / 2;
}

PageWindow* PageScreen::TopmostAt(int x, int y) const {
  const SDL_Point point{x, y};
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if ((*it)->shown && SDL_PointInRect(&point, &(*it)->bounds)) return *it;
  }
  return nullptr;
}

PageWindow* PageScreen::Topmost() const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if ((*it)->shown) return *it;
  }
  return nullptr;
}

PageWindow* PageScreen::WithId(Uint32 id) const {
  for (PageWindow* window : stack_) {
    if (window->id == id) return window;
  }
  return nullptr;
}
