#include "platform/system/web/PageScreen.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/system/Errors.h"

namespace {

// The page's layout size, which a pinch-zoom leaves as it is; the window's
// inner size would follow the zoom on some phones.
EM_JS(int, PageWidth, (), { return document.documentElement.clientWidth; });
EM_JS(int, PageHeight, (), { return document.documentElement.clientHeight; });
EM_JS(double, DevicePixelRatio, (), { return window.devicePixelRatio || 1; });

// Calls PageScreenFollowPage whenever the page's size or its device pixels
// per CSS pixel change (a browser's zoom, a move to another screen), or stops.
EM_JS(void, WatchPage, (bool watch), {
  if (!Module.pageWatch) {
    const follow = () => _PageScreenFollowPage();
    let ratio;
    const watchRatio = () => {
      ratio = matchMedia(`(resolution: ${devicePixelRatio}dppx)`);
      ratio.addEventListener("change", changed);
    };
    const changed = () => {
      ratio.removeEventListener("change", changed);
      watchRatio();
      follow();
    };
    Module.pageWatch = {
      start: () => { watchRatio(); addEventListener("resize", follow); },
      stop: () => { ratio.removeEventListener("change", changed); removeEventListener("resize", follow); },
    };
  }
  watch ? Module.pageWatch.start() : Module.pageWatch.stop();
});

// Lays the canvas over the device pixels from (left, top), `width` x
// `height` of them, its own pixels scaled up to them as they are: its box,
// which the canvas fills and the parts lie in.
EM_JS(void, PlaceCanvas, (double ratio, int left, int top, int width, int height), {
  const style = Module.canvas.parentElement.style;
  style.left = `${left / ratio}px`;
  style.top = `${top / ratio}px`;
  style.width = `${width / ratio}px`;
  style.height = `${height / ratio}px`;
});

// Puts one rectangle of the composed pixels on the canvas: whole rows just
// where they lie, others row by row. SDL's own update would convert and put
// the whole canvas, every time.
EM_JS(void, PutOnCanvas, (const unsigned char* pixels, int pitch, int x, int y, int width, int height), {
  const context = Module.canvas.getContext("2d", { alpha: false });
  const rowBytes = width * 4;
  let image;
  if (rowBytes === pitch) {
    image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels + y * pitch, rowBytes * height), width, height);
  } else {
    image = context.createImageData(width, height);
    for (let row = 0; row < height; ++row) {
      const from = pixels + (y + row) * pitch + x * 4;
      image.data.set(HEAPU8.subarray(from, from + rowBytes), row * rowBytes);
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

// The piece takes the keyboard as it starts and whenever the canvas is
// pressed (SDL keeps the press from focusing anything): its box, which holds
// the canvas and the parts, so that Tab goes on from there to the first
// button. Tab is the browser's own: SDL would keep it from moving the focus.
EM_JS(void, WatchKeyboard, (bool watch), {
  if (!Module.keyboardWatch) {
    const piece = Module.canvas.parentElement;
    const take = () => piece.focus({ preventScroll: true });
    const passTab = (event) => { if (event.key === "Tab") event.stopPropagation(); };
    Module.keyboardWatch = {
      start: () => {
        Module.canvas.addEventListener("pointerdown", take);
        addEventListener("keydown", passTab, true);
        addEventListener("keyup", passTab, true);
        take();
      },
      stop: () => {
        Module.canvas.removeEventListener("pointerdown", take);
        removeEventListener("keydown", passTab, true);
        removeEventListener("keyup", passTab, true);
      },
    };
  }
  watch ? Module.keyboardWatch.start() : Module.keyboardWatch.stop();
});

// Puts one part of a window over the canvas, or updates the one there, at
// (left, top), `width` x `height` CSS pixels from the canvas's corner. Each
// window's parts lie in a group of their own. A button takes the focus in
// its turn, but neither the pointer (it goes on to the canvas beneath) nor
// the keys, which the program hears for itself: what presses it is the
// reader's action, a click without a mouse.
EM_JS(void, PutPart, (Uint32 windowId, int partId, const char* role, const char* utf8Name, double left,
                      double top, double width, double height), {
  const piece = Module.canvas.parentElement;
  let group = piece.querySelector(`:scope > [data-window="${windowId}"]`);
  if (!group) {
    group = document.createElement("div");
    group.dataset.window = windowId;
    piece.appendChild(group);
  }
  const roleName = UTF8ToString(role);
  let part = group.querySelector(`:scope > [data-part="${partId}"]`);
  if (part && part.getAttribute("role") !== roleName) {
    part.remove();
    part = null;
  }
  if (!part) {
    part = document.createElement("div");
    part.className = "part";
    part.dataset.part = partId;
    part.setAttribute("role", roleName);
    if (roleName === "button") {
      part.tabIndex = 0;
      part.addEventListener("click", () => _PageScreenActivate(windowId, partId));
    }
    group.appendChild(part);
  }
  // Only what changed is written: the reader hears of every change.
  const name = UTF8ToString(utf8Name);
  if (part.getAttribute("aria-label") !== name) part.setAttribute("aria-label", name);
  const place = [left, top, width, height].map((value) => `${value}px`);
  if (part.placed !== place.join()) {
    part.placed = place.join();
    [part.style.left, part.style.top, part.style.width, part.style.height] = place;
  }
});

// Takes away the parts of the window other than the `count` ones in `ids`;
// an `inert` window's parts take neither the focus nor the reader's presses.
// The focus they held goes back to the piece.
EM_JS(void, KeepParts, (Uint32 windowId, const int* ids, int count, bool inert), {
  const piece = Module.canvas.parentElement;
  const group = piece.querySelector(`:scope > [data-window="${windowId}"]`);
  if (!group) return;
  const kept = new Set(HEAP32.subarray(ids >> 2, (ids >> 2) + count));
  const hadFocus = group.contains(document.activeElement);
  for (const part of [...group.children]) {
    if (!kept.has(Number(part.dataset.part))) part.remove();
  }
  if (group.inert !== inert) group.inert = inert;
  if (hadFocus && (inert || !group.contains(document.activeElement))) piece.focus({ preventScroll: true });
});

EM_JS(void, RemoveParts, (Uint32 windowId), {
  const piece = Module.canvas.parentElement;
  const group = piece.querySelector(`:scope > [data-window="${windowId}"]`);
  if (!group) return;
  const hadFocus = group.contains(document.activeElement);
  group.remove();
  if (hadFocus) piece.focus({ preventScroll: true });
});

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

// The device pixels per pixel of the windows: the page's own number per CSS
// pixel, rounded, so that they show at about their size in CSS pixels; fewer
// where the largest window would not fit, but never none.
int ScaleFor(double ratio, int deviceWidth, int deviceHeight, SDL_Point largest) {
  int scale = std::max(1, static_cast<int>(std::lround(ratio)));
  while (scale > 1 && (largest.x * scale > deviceWidth || largest.y * scale > deviceHeight)) --scale;
  return scale;
}

// The step between the device pixels that start a whole CSS pixel too. The
// browser gives the pointer in whole CSS pixels, and SDL takes it from the
// canvas's edge: from there it maps onto the canvas's pixels exactly. One
// device pixel where no small number of CSS pixels makes whole device pixels.
int WholeCssStep(double ratio) {
  constexpr int kMostCssPixels = 64;
  for (int css = 1; css <= kMostCssPixels; ++css) {
    const double device = css * ratio;
    if (std::abs(device - std::round(device)) < 1e-6) return static_cast<int>(std::lround(device));
  }
  return 1;
}

int NearestStep(int device, int step) { return (device + step / 2) / step * step; }

}  // namespace

// The page's way in: its size or pixel ratio has changed. The page calls it
// between the program's turns, when the windows' pixels are all drawn.
extern "C" EMSCRIPTEN_KEEPALIVE void PageScreenFollowPage() {
  try {
    PageScreen::Instance().FollowPage();
  } catch (const EOutOfResources&) {
    // No memory for the canvas at its new size: it stays as it was.
  }
}

// A screen reader pressed a button part.
extern "C" EMSCRIPTEN_KEEPALIVE void PageScreenActivate(Uint32 windowId, int partId) {
  PostAccessibleActivation(windowId, partId);
}

PageScreen& PageScreen::Instance() {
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
    canvas_ = SDL_CreateWindow(utf8Title.c_str(), 0, 0, window.bounds.w, window.bounds.h, SDL_WINDOW_SHOWN);
    if (!canvas_) RaiseNoWindow();
    canvasId_ = SDL_GetWindowID(canvas_);
    SDL_SetEventFilter(&PageScreen::RouteCanvasEvent, this);
    WatchTouchesTakenByBrowser();
    WatchPage(true);
    WatchKeyboard(true);
  }
  window.id = nextId_++;
  stack_.push_back(&window);
  FollowPage();
}

void PageScreen::Show(PageWindow& window) {
  window.shown = true;
  CoverShownWindows();
  PlaceParts();
}

void PageScreen::Remove(PageWindow& window) {
  std::erase(stack_, &window);
  if (pressedId_ == window.id) pressedId_ = 0;
  if (pointerId_ == window.id) pointerId_ = 0;
  RemoveParts(window.id);
  if (stack_.empty()) {
    WatchKeyboard(false);
    WatchPage(false);
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_FreeSurface(composed_);
    composed_ = nullptr;
    covered_ = {};
    SDL_DestroyWindow(canvas_);
    canvas_ = nullptr;
  } else if (window.shown) {
    CoverShownWindows();
    PlaceParts();
    Compose(window.bounds);
  }
}

void PageScreen::Recentre(PageWindow& window) {
  const SDL_Rect before = window.bounds;
  PlaceCentred(window);
  CoverShownWindows();
  PlaceParts();
  // Where it lies now, it paints and presents itself.
  if (window.shown) Compose(before);
}

void PageScreen::Compose(SDL_Rect area) {
  if (!composed_ || !SDL_IntersectRect(&area, &covered_, &area)) return;
  // In the canvas's coordinates from here on.
  SDL_Rect onCanvas{area.x - covered_.x, area.y - covered_.y, area.w, area.h};
  SDL_FillRect(composed_, &onCanvas, SDL_MapRGB(composed_->format, 0, 0, 0));
  for (PageWindow* window : stack_) {
    SDL_Rect part;
    if (!window->shown || !SDL_IntersectRect(&area, &window->bounds, &part)) continue;
    SDL_Rect from{part.x - window->bounds.x, part.y - window->bounds.y, part.w, part.h};
    SDL_Rect to{part.x - covered_.x, part.y - covered_.y, part.w, part.h};
    SDL_BlitSurface(window->pixels, &from, composed_, &to);
  }
  PutOnCanvas(static_cast<const unsigned char*>(composed_->pixels), composed_->pitch, onCanvas.x, onCanvas.y,
              onCanvas.w, onCanvas.h);
}

void PageScreen::FollowPage() {
  if (!canvas_) return;
  const double ratio = DevicePixelRatio();
  const int deviceWidth = static_cast<int>(PageWidth() * ratio);
  const int deviceHeight = static_cast<int>(PageHeight() * ratio);
  const int scale = ScaleFor(ratio, deviceWidth, deviceHeight, LargestWindow());
  PageLayout layout{ratio, scale, deviceWidth / scale, deviceHeight / scale, 0, 0};
  layout.left = (deviceWidth - layout.width * scale) / 2;
  layout.top = (deviceHeight - layout.height * scale) / 2;
  layout_ = layout;
  for (PageWindow* window : stack_) PlaceCentred(*window);
  // Laid out anew, the canvas shows again all it showed.
  const bool showedAny = !SDL_RectEmpty(&covered_);
  covered_ = {};
  CoverShownWindows();
  if (showedAny) Compose(covered_);
  PlaceParts();
}

void PageScreen::SetParts(PageWindow& window, std::vector<AccessiblePart> parts) {
  window.parts = std::move(parts);
  PlaceParts();
}

// Fits the canvas to the shown windows. A canvas that grows or shrinks is
// cleared: what it showed is drawn again, but a window shown on an empty
// canvas draws itself as it paints.
void PageScreen::CoverShownWindows() {
  const SDL_Rect shown = ShownArea();
  if (SDL_RectEquals(&shown, &covered_)) return;
  const bool showedAny = !SDL_RectEmpty(&covered_);
  const int scale = layout_.scale;
  const int step = WholeCssStep(layout_.devicePixelRatio);
  PlaceCanvas(layout_.devicePixelRatio, NearestStep(layout_.left + shown.x * scale, step),
              NearestStep(layout_.top + shown.y * scale, step), shown.w * scale, shown.h * scale);
  covered_ = shown;
  if (SDL_RectEmpty(&shown)) return;
  SDL_Surface* composed = SDL_CreateRGBSurfaceWithFormat(0, shown.w, shown.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!composed) RaiseNoWindow();
  SDL_FreeSurface(composed_);
  composed_ = composed;
  SDL_SetWindowSize(canvas_, shown.w, shown.h);
  if (showedAny) Compose(shown);
}

// Lays each shown window's parts where the canvas shows the window; only
// the topmost one's take the focus and the reader's presses.
void PageScreen::PlaceParts() const {
  if (!canvas_) return;
  const double cssPerPixel = layout_.scale / layout_.devicePixelRatio;
  const PageWindow* top = Topmost();
  for (const PageWindow* window : stack_) {
    std::vector<int> ids;
    for (const AccessiblePart& part : window->parts) {
      if (!window->shown || part.role == AccessibleRole::None) continue;
      const int left = window->bounds.x + part.bounds.x - covered_.x;
      const int partTop = window->bounds.y + part.bounds.y - covered_.y;
      PutPart(window->id, part.id, part.role == AccessibleRole::Button ? "button" : "img", part.utf8Name.c_str(),
              left * cssPerPixel, partTop * cssPerPixel, part.bounds.w * cssPerPixel, part.bounds.h * cssPerPixel);
      ids.push_back(part.id);
    }
    KeepParts(window->id, ids.data(), static_cast<int>(ids.size()), window != top);
  }
}

SDL_Rect PageScreen::ShownArea() const {
  SDL_Rect area{};
  for (const PageWindow* window : stack_) {
    if (window->shown) SDL_UnionRect(&area, &window->bounds, &area);
  }
  return area;
}

SDL_Point PageScreen::LargestWindow() const {
  SDL_Point largest{0, 0};
  for (const PageWindow* window : stack_) {
    largest.x = std::max(largest.x, window->bounds.w);
    largest.y = std::max(largest.y, window->bounds.h);
  }
  return largest;
}

// Rewrites the canvas's events into the windows' events; an event that
// concerns no window is dropped. A button that comes up off the canvas (SDL
// then names no window) comes up off every window.
int SDLCALL PageScreen::RouteCanvasEvent(void* screen, SDL_Event* event) {
  auto& self = *static_cast<PageScreen*>(screen);
  switch (event->type) {
    case SDL_MOUSEMOTION:
      return event->motion.windowID != self.canvasId_ || self.RouteMouse(event->motion, event->type, true);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const Uint32 windowId = event->button.windowID;
      if (windowId != self.canvasId_ && windowId != 0) return 1;
      return self.RouteMouse(event->button, event->type, windowId == self.canvasId_);
    }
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

// Hands a mouse event to the window it concerns, in that window's
// coordinates: the one a button went down in until it comes up, else the
// topmost one under the pointer. Off every window it concerns none.
template <typename MouseEvent>
bool PageScreen::RouteMouse(MouseEvent& event, Uint32 type, bool onCanvas) {
  // SDL gives the canvas's coordinates; the windows lie on the screen.
  event.x += covered_.x;
  event.y += covered_.y;
  PageWindow* under = onCanvas ? TopmostAt(event.x, event.y) : nullptr;
  if (type == SDL_MOUSEMOTION) PointerOver(under);
  PageWindow* target = pressedId_ ? WithId(pressedId_) : under;
  if (!target) return false;
  if (type == SDL_MOUSEBUTTONDOWN) pressedId_ = target->id;
  if (type == SDL_MOUSEBUTTONUP) pressedId_ = 0;
  event.windowID = target->id;
  event.x -= target->bounds.x;
  event.y -= target->bounds.y;
  // A pinch or a pan is no tap, and a button let go off the canvas is no
  // click: they lift off every window.
  const bool taken = event.which == SDL_TOUCH_MOUSEID && TouchTakenByBrowser();
  if (type == SDL_MOUSEBUTTONUP && (taken || !onCanvas)) event.x = event.y = -1;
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
  window.bounds.x = (layout_.width - window.bounds.w) / 2;
  window.bounds.y = (layout_.height - window.bounds.h) / 2;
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
