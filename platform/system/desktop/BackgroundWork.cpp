#include "platform/system/desktop/BackgroundWork.h"

#include <pthread.h>

#include <csignal>
#include <thread>

namespace {

// Termination and hang-up requests go to the message loop's thread, as SDL
// keeps them from its own threads; and a pipe or socket whose reader has gone
// makes a write fail here instead of ending the process with SIGPIPE.
void KeepSignalsAway() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGCHLD, SIGWINCH}) {
    sigaddset(&signals, signal);
  }
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace

void BackgroundWork::Start(const std::shared_ptr<BackgroundWork>& work) {
  std::thread([work] {
    KeepSignalsAway();
    work->Run();
    {
      std::lock_guard lock(work->mutex_);
      work->finished_ = true;
    }
    work->wake_.notify_all();
  }).detach();
}

bool BackgroundWork::Stop(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
  if (Busy()) return false;
  return wake_.wait_for(lock, wait, [this] { return finished_; });
}
