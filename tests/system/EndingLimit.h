#pragma once

// Seconds from a request to end to the program's exit, whatever its threads
// are stuck in. Under AddressSanitizer the kernel also frees the memory the
// sanitizer holds back, up to a few hundred megabytes of freed blocks and
// their shadow: tens of milliseconds, and on a busy machine up to half a
// second, so the promise is held in the optimised build.
#ifdef __SANITIZE_ADDRESS__
inline constexpr double kQuickEndingSeconds = 2.0;
#else
inline constexpr double kQuickEndingSeconds = 0.5;
#endif
