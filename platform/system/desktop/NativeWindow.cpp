/*
 * Owns one SDL window for the program's drawing, which writes into the window's surface and then
 * pushes the changed rectangles to the screen. The window is made hidden and keeps an ID taken at
 * creation, by which SDL's events can be matched to it.
 */
#include "platform/system/NativeWindow.h"

#include "platform/system/Errors.h"

struct NativeWindow::Parts {
  SDL_Window* window = nullptr;
  Uint32 id = 0;
};

NativeWindow::NativeWindow(const std::string& utf8Title, int x, int y, int width, int height, Uint32 flags)
    : parts_(std::make_unique<Parts>()) {
  // Hidden whatever the flags ask, so nothing appears before Show is called.
  parts_->window = SDL_CreateWindow(utf8Title.c_str(), x, y, width, height, SDL_WINDOW_HIDDEN | flags);
  if (!parts_->window) throw EOutOfResources("ウィンドウを作成できません (" + std::string(SDL_GetError()) + ")");
  // Kept here so Id needs no call into SDL.
  parts_->id = SDL_GetWindowID(parts_->window);
}

NativeWindow::~NativeWindow() { SDL_DestroyWindow(parts_->window); }

void NativeWindow::Show() { SDL_ShowWindow(parts_->window); }

void NativeWindow::SetSize(int width, int height) { SDL_SetWindowSize(parts_->window, width, height); }

// Both windows must be alive: the owner's handle is read straight from its parts.
void NativeWindow::SetModalFor(NativeWindow& owner) { SDL_SetWindowModalFor(parts_->window, owner.parts_->window); }

SDL_Surface* NativeWindow::Surface() { return SDL_GetWindowSurface(parts_->window); }

void NativeWindow::Present(const std::vector<SDL_Rect>& rects) {
  // The rectangles are in window coordinates; an empty vector passes a count of zero.
  SDL_UpdateWindowSurfaceRects(parts_->window, rects.data(), static_cast<int>(rects.size()));
}

// The desktop's own voice says what the window shows, and its keys do what
// its buttons do; nothing more is handed to the desktop's accessibility.
void NativeWindow::SetAccessibleParts(std::vector<AccessiblePart>) {}

Uint32 NativeWindow::Id() const { return parts_->id; }

SDL_Window* NativeWindow::Handle() const { return parts_->window; }
