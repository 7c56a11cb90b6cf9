/*
 * Backs each NativeWindow with a PageWindow that PageScreen lays in the page's shared canvas. The
 * window owns its pixel surface, while PageScreen stacks, centres, composes and routes input for
 * it.
 */
#include "platform/system/NativeWindow.h"

#include "platform/system/web/PageScreen.h"

// A window lies in the page's one canvas (PageScreen), always in its middle,
// wherever it asks to be.

struct NativeWindow::Parts {
  PageWindow window;

  // Runs after the NativeWindow destructor has taken the window off PageScreen.
  ~Parts() { SDL_FreeSurface(window.pixels); }
};

// The position and flags are ignored, since PageScreen centres every window.
NativeWindow::NativeWindow(const std::string& utf8Title, int, int, int width, int height, Uint32)
    : parts_(std::make_unique<Parts>()) {
  PageWindow& window = parts_->window;
  window.pixels = PageScreen::NewPixels(width, height);
  window.bounds = {0, 0, width, height};
  PageScreen::Instance().Add(window, utf8Title);
}

NativeWindow::~NativeWindow() { PageScreen::Instance().Remove(parts_->window); }

void NativeWindow::Show() { PageScreen::Instance().Show(parts_->window); }

void NativeWindow::SetSize(int width, int height) {
  PageWindow& window = parts_->window;
  // The new surface is made before the old one is freed. If NewPixels throws, the window keeps its
  // old pixels and size.
  SDL_Surface* resized = PageScreen::NewPixels(width, height);
  SDL_FreeSurface(window.pixels);
  window.pixels = resized;
  window.bounds.w = width;
  window.bounds.h = height;
  PageScreen::Instance().Recentre(window);
}

void NativeWindow::SetModalFor(NativeWindow&) {
  // Later windows already lie above and take the input over them.
}

SDL_Surface* NativeWindow::Surface() { return parts_->window.pixels; }

void NativeWindow::Present(const std::vector<SDL_Rect>& rects) {
  const SDL_Rect& bounds = parts_->window.bounds;
  // Window-relative rectangles become screen ones. For example, {2,3,10,10} with bounds at
  // (100,50) composes {102,53,10,10}.
  for (const SDL_Rect& rect : rects) PageScreen::Instance().Compose({rect.x + bounds.x, rect.y + bounds.y, rect.w, rect.h});
}

void NativeWindow::SetAccessibleParts(std::vector<AccessiblePart> parts) {
  PageScreen::Instance().SetParts(parts_->window, std::move(parts));
}

Uint32 NativeWindow::Id() const { return parts_->window.id; }

// There is no SDL window of its own, so this is null.
SDL_Window* NativeWindow::Handle() const { return nullptr; }
