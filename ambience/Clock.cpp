/*
 * Reads the system clock's seconds and nanoseconds, breaks the seconds into hour, minute and
 * second with the given converter (local time or UTC), and folds them into one count since
 * midnight through MillisecondsOfDay.
 */
#include "ambience/Clock.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr int kLastOrdinarySecond = 59;
constexpr long kNanosecondsPerMillisecond = 1000000;

using BrokenDownTime = std::tm* (*)(const std::time_t*, std::tm*);

int ReadMillisecondsOfDay(BrokenDownTime breakDown) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm fields{};
  breakDown(&now.tv_sec, &fields);
  // The nanoseconds are truncated, not rounded: 999,999,999 ns gives 999 ms.
  return MillisecondsOfDay(fields.tm_hour, fields.tm_min, fields.tm_sec,
                           static_cast<int>(now.tv_nsec / kNanosecondsPerMillisecond));
}

}  // namespace

int MillisecondsOfDay(int hour, int minute, int second, int millisecond) {
  // For 23:59:60.500 this gives 86,399,500.
  const int ordinarySecond = std::min(second, kLastOrdinarySecond);
  return ((hour * 60 + minute) * 60 + ordinarySecond) * 1000 + millisecond;
}

int LocalMillisecondsOfDay() { return ReadMillisecondsOfDay(localtime_r); }

int UtcMillisecondsOfDay() { return ReadMillisecondsOfDay(gmtime_r); }
