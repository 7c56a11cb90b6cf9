#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A program started for one test. It is killed and reaped when the object
// goes, so a failing test never leaves it behind.
class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> arguments;  // the program first
    std::vector<std::string> environment;  // "NAME=value", the whole of it
    std::filesystem::path workingDirectory;  // empty: the test's own
    std::filesystem::path outputFile;  // standard output; empty: /dev/null
    std::filesystem::path errorFile;  // standard error; empty: /dev/null
    int inheritedDescriptor = -1;  // one more descriptor the child keeps open
  };

  explicit ChildProcess(const Options& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  void Signal(int signalNumber);
  // The exit code, or 128 + the signal that ended it, as a shell reports it;
  // nothing if it still runs when the time is up.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

  // As the kernel counts them for the running process: its peak resident
  // memory so far, and every byte it has read (from files, pipes and sockets
  // alike). Nothing where the kernel does not tell, as once it has ended.
  std::optional<long long> PeakResidentBytes() const;
  std::optional<long long> BytesRead() const;
  // The processor time it has used so far, its own and the system's, on
  // all its threads: what its work cost, whatever else the machine runs.
  std::optional<double> CpuSeconds() const;

 private:
  bool Reap(int flags);

  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};
