/*
 * Builds the error box in its constructor: the box colour, a stop icon, a transparent label
 * holding the message in the box font, and a default OK button whose click sets dismissed_.
 * Arrange then sets the bounds and the client size, and only after that is the centred window
 * created, modal for the owner when there is one. Escape and the window's close also set
 * dismissed_. Every other key goes to the base form, so Enter and Space click OK as the default
 * control.
 */
#include "platform/gui/TMessageForm.h"

#include <algorithm>

#include "platform/gui/TButton.h"
#include "platform/gui/TLabel.h"
#include "platform/gui/TStopIcon.h"
#include "platform/system/WindowHints.h"

namespace {

constexpr TColor kBoxColour{240, 240, 240};
constexpr int kMargin = 16;
constexpr int kGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMinimumWidth = 200;

// The label breaks lines at CR LF; reports may break them with a lone LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a lone LF gains a CR in front of it, so "a\nb" becomes "a\r\nb" while "a\r\nb" passes
    // through unchanged.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

void UseBoxFont(TFont& font) {
  font.SetCharset(SHIFTJIS_CHARSET);
  font.SetHeight(-12);
  font.SetColor(clBlack);
}

}  // namespace

TMessageForm::TMessageForm(const std::string& text, const std::string& caption, TCustomForm* owner)
    : TCustomForm("MessageForm") {
  SetColor(kBoxColour);
  icon_ = &AddControl<TStopIcon>("Image");
  text_ = &AddControl<TLabel>("Message");
  UseBoxFont(text_->Font());
  text_->SetTransparent(true);
  text_->SetCaption(WithCrLf(text));
  // No layout is read for this label, so Loaded is called here; it ends the loading state and
  // sizes the label to its text before Arrange reads that size.
  text_->Loaded();
  ok_ = &AddControl<TButton>("OK", "OK");
  UseBoxFont(ok_->Font());
  ok_->SetDefault(true);
  ok_->SetAccessible(AccessibleRole::Button, "OK");
  ok_->OnClick = [this](TObject*) { dismissed_ = true; };
  Arrange();
  TPoint centre{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
  CreateHandle(caption, centre, 0);
  ApplyDialogHints(Window(), "TMessageForm", owner != nullptr);
  if (owner) Native()->SetModalFor(*owner->Native());
}

void TMessageForm::Arrange() {
  int textLeft = kMargin + TStopIcon::kSize + kGap;
  int contentHeight = std::max(TStopIcon::kSize, text_->Height());
  icon_->SetBounds(kMargin, kMargin, TStopIcon::kSize, TStopIcon::kSize);
  // The text is centred on the taller of icon and text. A label 16 high gives contentHeight 32, so
  // its top is 16 + (32 - 16) / 2 = 24.
  text_->SetBounds(textLeft, kMargin + (contentHeight - text_->Height()) / 2, text_->Width(), text_->Height());
  int width = std::max(kMinimumWidth, textLeft + text_->Width() + kMargin);
  int buttonTop = kMargin + contentHeight + kMargin;
  // The button is centred in the box; at the minimum width of 200 its left edge is (200 - 75) / 2
  // = 62.
  ok_->SetBounds((width - kButtonWidth) / 2, buttonTop, kButtonWidth, kButtonHeight);
  SetClientSize({width, buttonTop + kButtonHeight + kGap});
}

void TMessageForm::KeyPressed(SDL_Keycode key) {
  if (key == SDLK_ESCAPE) {
    dismissed_ = true;
  } else {
    TCustomForm::KeyPressed(key);
  }
}
