#include "platform/gui/TImage.h"

#include <utility>

#include "platform/gui/TCustomForm.h"

TImage::TImage(TCustomForm& parent, std::string name) : TControl(parent, std::move(name)) {
  picture_.OnChange = [this] {
    Invalidate();
    Parent().AccessibilityChanged();
  };
}

void TImage::Paint(TCanvas& canvas) {
  if (picture_.Empty()) return;
  // Nothing beyond the control can show, so the picture need not decode more.
  picture_.SetVisibleLimit({Width(), Height()});
  try {
    picture_.Draw(canvas, Left(), Top());
  } catch (...) {
    if (!drawFailed_) {
      drawFailed_ = true;
      Parent().AccessibilityChanged();
    }
    throw;
  }
}
