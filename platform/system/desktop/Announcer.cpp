#include "platform/system/Announcer.h"

#include <libspeechd.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/system/Cp932.h"
#include "platform/system/desktop/BackgroundWork.h"

// The desktop's screen reader knows nothing of a window that no toolkit
// describes, so the program speaks its texts itself, through the same
// speech-dispatcher the screen reader speaks through. Talking to it happens on
// a thread of the voice's own: a server that is slow to start, or never
// answers, holds that thread alone.

namespace {

constexpr const char* kSwitchedOn = "読み上げを始めます";
constexpr const char* kSwitchedOff = "読み上げを終わります";

// How long the end waits for an idle voice to close its connection, which
// asks the server; past this it is left to the end of the process. A voice
// with a request under way is not waited for at all.
constexpr std::chrono::milliseconds kStopWait(100);
// A server that takes longer over one request is taken not to answer.
constexpr std::chrono::seconds kAnswerTime(3);

// Whether the voice stopped last was left waiting on its server.
std::atomic<bool> lastStoppedLeftRunning{false};
std::atomic<bool> silenceReported{false};

// The u8 literals stay UTF-8, as standard error takes them, whatever the
// code page of the others.
const char* Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// One line on standard error, the first time the voice cannot speak; `why`
// is UTF-8.
void ReportSilence(std::string why) {
  if (silenceReported.exchange(true)) return;
  for (char& c : why) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  std::cerr << Utf8(u8"sketch: 読み上げは無音のままです (") << why
            << Utf8(u8")。Speech Dispatcher (Debian の speech-dispatcher パッケージ) をインストールして動かすと声が出ます")
            << std::endl;
}

struct Utterance {
  std::string text;
  SPDPriority priority;
  // What is still being said is stale: it is cut off first.
  bool interrupts;
};

// Everything the voice's thread and the message loop's thread share.
class VoiceState : public BackgroundWork {
 public:
  void Say(Utterance utterance) {
    {
      std::lock_guard lock(mutex_);
      if (utterance.interrupts) pending_.clear();
      pending_.push_back(std::move(utterance));
    }
    wake_.notify_all();
  }

  // After a server could not be reached, only switching the voice on again
  // tries it once more.
  void AllowConnecting() {
    std::lock_guard lock(mutex_);
    mayConnect_ = true;
  }

  // A request under way may never come back: the end does not wait for it.
  bool Busy() const override { return busySince_.has_value(); }

  // Reports a server that has not answered one request for a long while.
  void CheckAnswering() {
    std::lock_guard lock(mutex_);
    if (busySince_ && std::chrono::steady_clock::now() - *busySince_ > kAnswerTime) {
      ReportSilence(Utf8(u8"Speech Dispatcher が応答しません"));
    }
  }

 protected:
  // On the voice's own thread.
  void Run() override {
    Serve();
    if (connection_) spd_close(connection_);
  }

 private:
  void Serve() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (pending_.empty()) {
        wake_.wait(lock);
        continue;
      }
      Utterance next = std::move(pending_.front());
      pending_.pop_front();
      bool mayConnect = mayConnect_;
      busySince_ = std::chrono::steady_clock::now();
      lock.unlock();
      bool reached = Speak(next, mayConnect);
      lock.lock();
      busySince_.reset();
      if (!reached) mayConnect_ = false;
    }
  }

  // False when the server could not be reached.
  bool Speak(const Utterance& utterance, bool mayConnect) {
    if (!connection_) {
      if (!mayConnect) return true;
      if (!Connect()) return false;
    }
    if (utterance.interrupts) spd_cancel(connection_);
    if (spd_say(connection_, utterance.priority, utterance.text.c_str()) < 0) {
      // The server went away; the next text reaches for it again.
      spd_close(connection_);
      connection_ = nullptr;
    }
    return true;
  }

  // libspeechd starts the server when none runs, as every client of it does.
  bool Connect() {
    char* error = nullptr;
    connection_ = spd_open2("sketch", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection_) {
      ReportSilence(Utf8(u8"Speech Dispatcher に接続できません: ") + std::string(error ? error : "?"));
      std::free(error);
      return false;
    }
    spd_set_language(connection_, "ja");
    return true;
  }

  std::deque<Utterance> pending_;
  bool mayConnect_ = true;
  // When the request under way was handed to the server.
  std::optional<std::chrono::steady_clock::time_point> busySince_;
  // Touched on the voice's thread only.
  SPDConnection* connection_ = nullptr;
};

}  // namespace

// The voice's thread is made when the voice is first switched on, and is
// never joined: it may be stuck on its server.
struct Announcer::Parts {
  std::shared_ptr<VoiceState> state;
  bool voicing = false;

  VoiceState& Started() {
    if (!state) {
      state = std::make_shared<VoiceState>();
      BackgroundWork::Start(state);
    }
    return *state;
  }
};

Announcer::Announcer() : parts_(std::make_unique<Parts>()) {}

Announcer::~Announcer() { lastStoppedLeftRunning = parts_->state && !parts_->state->Stop(kStopWait); }

void Announcer::Announce(const std::string& text, AnnouncementKind kind) {
  if (!parts_->voicing || text.empty()) return;
  parts_->state->CheckAnswering();
  bool alert = kind == AnnouncementKind::Alert;
  parts_->state->Say({text, alert ? SPD_MESSAGE : SPD_TEXT, !alert});
}

// Switching off is said too, before the voice falls silent.
bool Announcer::ToggleSelfVoicing() {
  VoiceState& voice = parts_->Started();
  parts_->voicing = !parts_->voicing;
  if (parts_->voicing) voice.AllowConnecting();
  voice.CheckAnswering();
  voice.Say({Cp932ToUtf8(parts_->voicing ? kSwitchedOn : kSwitchedOff), SPD_MESSAGE, true});
  return parts_->voicing;
}

bool Announcer::LastStoppedLeftRunning() { return lastStoppedLeftRunning; }
