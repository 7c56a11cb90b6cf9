/*
 * Checks how a test form paints its controls. The tests expect a black background, visible
 * controls drawn in creation order with later ones covering earlier ones, and nothing changed
 * outside the rectangle passed to PaintRect. Some tests paint into a private surface prefilled
 * with a colour no paint uses, so untouched pixels can be told apart. Others show the form and let
 * ProcessMessages repaint the window surface, then check that caption and colour changes repaint
 * what they must and that setting unchanged values asks for no repaint.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/graphics/TCanvas.h"
#include "platform/gui/TLabel.h"
#include "tests/platform/gui/HeadlessGui.h"

namespace {

using headless::AllPixels;
using headless::AnyPixel;
using headless::PixelAt;

constexpr TColor kRed{255, 0, 0};
constexpr TColor kGreen{0, 255, 0};
// Magenta is used by no control here, so any pixel still magenta was never painted.
constexpr TColor kUntouched{255, 0, 255};
// A filled glyph, so a label with it lays down many pixels.
constexpr char kSquare[] = "■";

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface of the form's size, filled with a colour that no paint uses.
Surface UntouchedSurface() {
  // Sized to the form's client area so a full-form paint covers every pixel.
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, headless::TTestForm::kClientSize.Width,
                                                 headless::TTestForm::kClientSize.Height, 32,
                                                 SDL_PIXELFORMAT_RGB888));
  SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, kUntouched.R, kUntouched.G, kUntouched.B));
  return surface;
}

class FormPaint : public headless::ApplicationTest {
 protected:
  // Red lies below green; they overlap from (40, 40) to (60, 60).
  void AddOverlappingBlocks(headless::TTestForm& form) {
    form.AddBlock("Red", {10, 10, 60, 60}, kRed);
    form.AddBlock("Green", {40, 40, 90, 90}, kGreen);
  }

  // The shown form paints into this surface during ProcessMessages.
  SDL_Surface* WindowSurface() { return SDL_GetWindowSurface(form_->Window()); }
};

TEST_F(FormPaint, BlackFirstThenEachControlInCreationOrderClippedToItsRectangle) {
  headless::TTestForm form(*Application);
  AddOverlappingBlocks(form);
  // A hidden white block over the whole form; finding no white later shows it was skipped.
  form.AddBlock("Hidden", {0, 0, 200, 120}, clWhite).SetVisible(false);
  Surface surface = UntouchedSurface();
  TCanvas canvas(surface.get());

  form.PaintRect(canvas, {0, 0, 200, 120});

  EXPECT_EQ(PixelAt(surface.get(), 20, 20), kRed);
  EXPECT_EQ(PixelAt(surface.get(), 50, 50), kGreen);  // the later control covers the earlier
  EXPECT_EQ(PixelAt(surface.get(), 80, 80), kGreen);
  // Each block fills all it is given; only its own rectangle shows it.
  EXPECT_TRUE(AllPixels(surface.get(), {0, 0, 200, 10}, clBlack));
  EXPECT_TRUE(AllPixels(surface.get(), {90, 0, 200, 120}, clBlack));
  // Below red and left of green, inside neither block.
  EXPECT_TRUE(AllPixels(surface.get(), {10, 60, 40, 120}, clBlack));
  EXPECT_FALSE(AnyPixel(surface.get(), {0, 0, 200, 120}, clWhite));
}

TEST_F(FormPaint, NothingOutsideThePaintedRectangleChanges) {
  headless::TTestForm form(*Application);
  AddOverlappingBlocks(form);
  Surface surface = UntouchedSurface();
  TCanvas canvas(surface.get());
  // The rectangle spans the red-only area and the overlap, since green starts at (40, 40).
  const TRect painted{30, 35, 50, 55};

  form.PaintRect(canvas, painted);

  EXPECT_TRUE(AllPixels(surface.get(), {30, 35, 40, 40}, kRed));
  EXPECT_TRUE(AllPixels(surface.get(), {40, 40, 50, 55}, kGreen));
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (!painted.Contains({x, y})) {
        ASSERT_EQ(PixelAt(surface.get(), x, y), kUntouched) << x << "," << y;
      }
    }
  }
}

// Labels draw only their glyphs: a later label's glyphs cover an earlier
// one's, and between them the earlier label shows.
TEST_F(FormPaint, ALaterLabelsGlyphsCoverAnEarlierOnes) {
  headless::TTestForm form(*Application);
  TLabel& lower = form.AddLabel("Lower", {20, 20}, kSquare, 30, clBlue);
  // A blank caption at the same place, so the first paint shows only the lower label's glyph.
  TLabel& upper = form.AddLabel("Upper", {20, 20}, " ", 30, clWhite);
  Surface surface = UntouchedSurface();
  TCanvas canvas(surface.get());
  form.PaintRect(canvas, {0, 0, 200, 120});
  std::vector<TPoint> covered;
  for (int y = lower.Top(); y < lower.BoundsRect().Bottom; ++y) {
    for (int x = lower.Left(); x < lower.BoundsRect().Right; ++x) {
      if (PixelAt(surface.get(), x, y) == clBlue) covered.push_back({x, y});
    }
  }
  // More than 100 blue pixels shows the lower glyph was really drawn, so the later check covers a
  // real area.
  ASSERT_GT(covered.size(), 100u) << "the square shows through the blank upper label";

  upper.SetCaption(kSquare);
  form.PaintRect(canvas, {0, 0, 200, 120});

  // Both labels have the same glyph, size and place, so every pixel that was blue must now be the
  // upper label's white.
  for (TPoint p : covered) ASSERT_EQ(PixelAt(surface.get(), p.X, p.Y), clWhite) << p.X << "," << p.Y;
}

TEST_F(FormPaint, AShorterCaptionLeavesNoStalePixels) {
  TLabel& label = ShowTestForm().AddLabel("Talk", {10, 10}, "■■■■■■", 20, clWhite);
  Application->ProcessMessages();
  const TRect longer = label.BoundsRect();
  // The right half of the long caption must hold white, so the later all-black check has something
  // to clear.
  ASSERT_TRUE(AnyPixel(WindowSurface(), {longer.Left + longer.Width() / 2, longer.Top, longer.Right, longer.Bottom},
                       clWhite));

  label.SetCaption(kSquare);
  Application->ProcessMessages();

  const TRect shorter = label.BoundsRect();
  ASSERT_LT(shorter.Right, longer.Right);
  // The strip between the new and old right edges must be repainted as black background.
  EXPECT_TRUE(AllPixels(WindowSurface(), {shorter.Right, longer.Top, longer.Right, longer.Bottom}, clBlack));
  EXPECT_TRUE(AnyPixel(WindowSurface(), shorter, clWhite));
}

TEST_F(FormPaint, ALongerCaptionIsDrawnInFull) {
  TLabel& label = ShowTestForm().AddLabel("Talk", {10, 10}, kSquare, 20, clWhite);
  Application->ProcessMessages();
  const TRect shorter = label.BoundsRect();

  label.SetCaption("■■■■■■");
  Application->ProcessMessages();

  // White beyond the old right edge shows the enlarged bounds were repainted.
  EXPECT_TRUE(AnyPixel(WindowSurface(), {shorter.Right, shorter.Top, label.BoundsRect().Right, shorter.Bottom},
                       clWhite));
}

TEST_F(FormPaint, ALabelThatDoesNotChangeAsksForNoRepaint) {
  TLabel& label = ShowTestForm().AddLabel("First", {10, 10}, kSquare, 12, clWhite);
  label.SetColor(clSilver);
  Application->ProcessMessages();
  ASSERT_FALSE(form_->NeedsPaint());

  // Each call sets a value the label already has.
  label.SetCaption(kSquare);
  label.Font().SetColor(clWhite);
  label.SetColor(clSilver);
  EXPECT_FALSE(form_->NeedsPaint());

  const TRect bounds = label.BoundsRect();
  label.Font().SetColor(clNavy);
  EXPECT_TRUE(form_->NeedsPaint());
  EXPECT_EQ(label.BoundsRect(), bounds);  // a colour keeps the size
  Application->ProcessMessages();
  EXPECT_TRUE(AnyPixel(WindowSurface(), bounds, clNavy));

  // A different caption must schedule a repaint.
  label.SetCaption("*");
  EXPECT_TRUE(form_->NeedsPaint());
}

}  // namespace
