#pragma once

#include <string>

#include "platform/graphics/Colors.h"
#include "platform/gui/TControl.h"
#include "platform/text/TFont.h"

// A line or lines of text that fits its size to its caption, growing to the
// right and downwards from its fixed top-left corner.
class TLabel : public TControl {
 public:
  TLabel(TCustomForm& parent, std::string name);

  const std::string& Caption() const { return caption_; }
  // The caption is a code page 932 byte string; CR LF starts a new line.
  void SetCaption(std::string caption);

  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  // A live label tells the user who does not see it what each new caption
  // brings, once the layout has been read.
  bool Live() const { return live_; }
  void SetLive(bool live) { live_ = live; }

  void Paint(TCanvas& canvas) override;
  void Loaded() override;
  void ScaleBy(int numerator, int denominator, int pixelsPerInch) override;

 private:
  void FontChanged();
  void AdjustBounds();

  std::string caption_;
  TFont font_;
  TColor color_ = clBtnFace;
  bool transparent_ = false;
  bool live_ = false;
  bool loading_ = true;
};
