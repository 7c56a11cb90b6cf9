/*
 * Holds a label's caption, font and colours, sizes the label to its measured text once the layout
 * has been read, and speaks new captions of a live label. The font's change hook and SetCaption
 * both resize the label and repaint it. Loaded must come before any resizing: until it clears
 * loading_, AdjustBounds leaves the stored size alone and SetCaption announces nothing.
 */
#include "platform/gui/TLabel.h"

#include <utility>

#include "platform/graphics/TCanvas.h"
#include "platform/gui/SpokenText.h"
#include "platform/system/Announcement.h"
#include "platform/text/TextPainter.h"

TLabel::TLabel(TCustomForm& parent, std::string name) : TControl(parent, std::move(name)) {
  font_.OnChange = [this] { FontChanged(); };
}

void TLabel::SetCaption(std::string caption) {
  if (caption == caption_) return;
  // The old caption is kept so that NewPart can compare it with the one just stored.
  std::string before = std::exchange(caption_, std::move(caption));
  AdjustBounds();
  Invalidate();
  if (live_ && !loading_) Announce(SpokenText(NewPart(before, caption_)), AnnouncementKind::Polite);
}

void TLabel::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Invalidate();
}

void TLabel::Paint(TCanvas& canvas) {
  // A transparent label draws only its text, over whatever the form painted beneath it.
  if (!transparent_) canvas.FillRect(BoundsRect(), color_);
  DrawLabelText(canvas, Left(), Top(), font_, caption_);
}

void TLabel::Loaded() {
  // This is cleared before AdjustBounds, which returns at once while loading_ is set, so this call
  // is the first to fit the label to its text.
  loading_ = false;
  AdjustBounds();
}

void TLabel::ScaleBy(int numerator, int denominator, int pixelsPerInch) {
  TControl::ScaleBy(numerator, denominator, pixelsPerInch);
  font_.ScaleBy(numerator, denominator, pixelsPerInch);
}

void TLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

// While the layout is read a label keeps its stored size; afterwards it takes
// the size of its text, measured as it will be drawn.
void TLabel::AdjustBounds() {
  if (loading_) return;
  TSize size = MeasureLabelText(font_, caption_);
  SetBounds(Left(), Top(), size.Width, size.Height);
}
