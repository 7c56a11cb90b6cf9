#pragma once

#include <string>

#include "platform/graphics/TPicture.h"
#include "platform/gui/TControl.h"

// Shows a picture at its own size from the control's top-left corner, cut at
// the control's edges.
class TImage : public TControl {
 public:
  TImage(TCustomForm& parent, std::string name);

  TPicture& Picture() { return picture_; }

  void Paint(TCanvas& canvas) override;
  // Its description tells of a picture only while it shows one: not with
  // none loaded, nor once drawing it has failed.
  bool Exposed() const override { return TControl::Exposed() && !picture_.Empty() && !drawFailed_; }

 private:
  TPicture picture_;
  bool drawFailed_ = false;
};
