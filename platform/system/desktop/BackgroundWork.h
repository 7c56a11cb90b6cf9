#pragma once

#include <condition_variable>  // and the clocks: <chrono> itself holds a character code page 932 lacks
#include <memory>
#include <mutex>

// Work on a thread of the program's own that may get stuck in a system that
// does not answer (a sound device, a speech server). The thread is never
// joined, and the end of the program waits for it only briefly. What the
// thread shares with the message loop's thread lives in the derived class;
// both threads hold it, so it outlives a thread stuck for good.
class BackgroundWork {
 public:
  BackgroundWork() = default;
  virtual ~BackgroundWork() = default;
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // Runs the work on a thread of its own.
  static void Start(const std::shared_ptr<BackgroundWork>& work);
  // Asks the thread to end, and waits for it no longer than the wait, and not
  // at all while it is busy; true when it has ended.
  bool Stop(std::chrono::milliseconds wait);

 protected:
  // The work; it returns once stopping_ is set.
  virtual void Run() = 0;
  // Under mutex_: whether the thread is inside work that a stop should not
  // wait for at all.
  virtual bool Busy() const { return false; }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;

 private:
  bool finished_ = false;
};
