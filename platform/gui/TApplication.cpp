#include "platform/gui/TApplication.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/graphics/TJPEGImage.h"
#include "platform/graphics/TPicture.h"
#include "platform/gui/MessageText.h"
#include "platform/gui/SpokenText.h"
#include "platform/gui/TLabel.h"
#include "platform/gui/TMessageForm.h"
#include "platform/gui/TTimer.h"
#include "platform/system/AccessiblePart.h"
#include "platform/system/Announcement.h"
#include "platform/system/EventWait.h"
#include "platform/system/Locale.h"
#include "platform/system/Screen.h"
#include "platform/system/Sound.h"

TApplication* Application = nullptr;

namespace {

// The window an event is for; 0, which no window has, for none.
Uint32 WindowIdOf(const SDL_Event& event) {
  if (event.type == AccessibleActivationEvent()) return event.user.windowID;
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    default: return 0;
  }
}

}  // namespace

TApplication::TApplication(const std::string& exeFileName)
    : TComponent("Application"),
      title_(ApplicationTitleFromFileName(exeFileName)),
      windowSystem_("TForm1") {
  quitEvent_ = SDL_RegisterEvents(1);
  DecimalChar = ReadDecimalSeparator();
  TJPEGImage::SetDecodeToPalette(ScreenBitsPerPixel() <= 8);
  TPicture::RegisterFileFormat("jpeg", &TJPEGImage::Create);
  TPicture::RegisterFileFormat("jpg", &TJPEGImage::Create);
  StartAnnouncer();
  Application = this;
}

TApplication::~TApplication() {
  // The sound and the voice go first, so nothing wakes the loop any more;
  // then the forms, whose timers and windows are released while the window
  // system is up.
  StopSoundPlayer();
  StopAnnouncer();
  windows_.clear();
  while (!forms_.empty()) forms_.pop_back();
  timers_.clear();
  TPicture::UnregisterFileFormats();
  Application = nullptr;
}

void TApplication::Run() {
  if (!mainForm_ || terminated_) return;
  mainForm_->Show();
  while (!terminated_) HandleMessage();
}

void TApplication::Terminate() {
  SDL_Event quit{};
  quit.type = quitEvent_;
  SDL_PushEvent(&quit);
}

void TApplication::HandleMessage() {
  if (ProcessMessage()) return;
  Idle();
  WaitMessage();
}

void TApplication::ProcessMessages() {
  while (!terminated_ && ProcessMessage()) {
  }
}

// Input and posted messages first, in the order they came; then repaints;
// then at most one timer tick, only when nothing else waits.
bool TApplication::ProcessMessage() {
  SDL_Event event;
  if (TakeMessage(event)) {
    if (event.type == quitEvent_) {
      terminated_ = true;
    } else {
      Guarded([&] { Dispatch(event); });
    }
    return true;
  }
  return PaintOne() || TickOne();
}

// SDL_PollEvent reports an empty queue at the end of each "poll cycle", even
// when messages posted meanwhile (by a handler, say) wait behind it. Those are
// taken from the queue as it stands: asking the window system again at once
// would only cost a round of system calls on every turn of the loop.
bool TApplication::TakeMessage(SDL_Event& event) {
  return SDL_PollEvent(&event) || SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

void TApplication::Dispatch(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    // A session end or a termination signal: the window agrees to close.
    Terminate();
    return;
  }
  if (TCustomForm* form = WindowForEvent(event)) form->HandleEvent(event);
}

TCustomForm* TApplication::WindowForEvent(const SDL_Event& event) const {
  const Uint32 id = WindowIdOf(event);
  if (id == 0) return nullptr;
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [id](TCustomForm* form) { return form->WindowId() == id; });
  return it == windows_.end() ? nullptr : *it;
}

bool TApplication::PaintOne() {
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [](TCustomForm* form) { return form->NeedsPaint(); });
  if (it == windows_.end()) return false;
  TCustomForm* form = *it;
  Guarded([form] { form->PaintInvalid(); });
  return true;
}

// A tick is delivered only when it is due; ticks missed while the program was
// busy are not made up.
bool TApplication::TickOne() {
  Uint64 now = SDL_GetTicks64();
  auto due = NextTimer();
  if (due == timers_.end() || due->due > now) return false;
  while (due->due <= now) due->due += due->interval;
  TTimer* timer = due->timer;
  Guarded([timer] { timer->Tick(); });
  return true;
}

std::vector<TApplication::TimerEntry>::iterator TApplication::NextTimer() {
  return std::min_element(timers_.begin(), timers_.end(),
                          [](const TimerEntry& a, const TimerEntry& b) { return a.due < b.due; });
}

void TApplication::Idle() {
  // First, so that the desktop's settings hold for the presses that the next
  // turn takes.
  windowSystem_.Idle();
  for (TCustomForm* form : windows_) Guarded([form] { form->CheckMouseLeave(); });
  // Not before: reaching a sound server can take longer than the whole first
  // frame. Once the loop has nothing left to do the frame is out.
  StartSoundPlayer();
}

void TApplication::WaitMessage() {
  if (terminated_ || std::any_of(windows_.begin(), windows_.end(),
                                 [](TCustomForm* form) { return form->NeedsPaint(); })) {
    return;
  }
  if (timers_.empty()) {
    WaitForEvent(-1);
    return;
  }
  Uint64 now = SDL_GetTicks64();
  Uint64 next = NextTimer()->due;
  if (next > now) WaitForEvent(static_cast<int>(next - now));
}

template <typename Action>
void TApplication::Guarded(Action action) {
  try {
    action();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TApplication::HandleException(std::exception_ptr error) {
  MessageBox(WithFullStop(DescribeError(error).message), title_);
}

void TApplication::MessageBox(const std::string& text, const std::string& caption) {
  TCustomForm* owner = mainForm_ && mainForm_->HandleAllocated() ? mainForm_ : nullptr;
  TMessageForm box(text, caption, owner);
  ModalScope scope(*this, box);
  box.Show();
  AnnounceBox(box);
  while (!box.Dismissed() && !terminated_) HandleMessage();
}

void TApplication::ToggleSelfVoicing() {
  if (::ToggleSelfVoicing() && modalBox_) AnnounceBox(*modalBox_);
}

void TApplication::AnnounceBox(const TMessageForm& box) {
  Announce(SpokenText(box.Text().Caption()), AnnouncementKind::Alert);
}

// While a box is open it is the only window that takes input; the other forms
// get their input back however the box's loop ends.
TApplication::ModalScope::ModalScope(TApplication& application, TMessageForm& box)
    : application_(application), box_(box), outerBox_(std::exchange(application.modalBox_, &box)) {
  for (TCustomForm* form : application_.windows_) {
    if (!form->InputEnabled()) continue;
    form->SetInputEnabled(false);
    disabled_.push_back(form);
  }
  application_.windows_.push_back(&box);
}

TApplication::ModalScope::~ModalScope() {
  std::erase(application_.windows_, &box_);
  application_.modalBox_ = outerBox_;
  for (TCustomForm* form : disabled_) form->SetInputEnabled(true);
}

void TApplication::SetTimer(TTimer& timer, unsigned interval) {
  KillTimer(timer);
  timers_.push_back({&timer, interval, SDL_GetTicks64() + interval});
}

void TApplication::KillTimer(TTimer& timer) {
  std::erase_if(timers_, [&](const TimerEntry& entry) { return entry.timer == &timer; });
}

void TApplication::AdoptForm(std::unique_ptr<TCustomForm> form) {
  if (!mainForm_) mainForm_ = form.get();
  windows_.push_back(form.get());
  forms_.push_back(std::move(form));
}
