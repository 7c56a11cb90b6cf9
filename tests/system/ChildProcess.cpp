/*
 * Starts a program in a forked child with a given environment, working directory, output files and
 * one kept descriptor, then watches it until it ends. The constructor copies the arguments and
 * builds their pointer arrays before the fork, so the child only has to redirect descriptors,
 * reset signals and exec. Running, Signal and WaitForExit all go through Reap, which stores
 * exitCode_ once waitpid returns the child; after that no signal is sent to the pid. The
 * destructor sends SIGTERM, then SIGKILL if the child is still running after two seconds. The
 * /proc readers read the child's status, io and stat files.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/ProcFields.h"

namespace {

constexpr int kHighestDescriptorClosed = 1023;
constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr auto kGraceToStop = std::chrono::milliseconds(2000);

// The pointers point into texts and end with a null entry. They stay valid only while texts lives
// unchanged, which is why the constructor keeps its copies alive across the fork.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

void RedirectTo(const std::filesystem::path& file, int descriptor) {
  const char* name = file.empty() ? "/dev/null" : file.c_str();
  int opened = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // 126 marks a failed setup in the child, which the caller can tell apart from the 127 of a
  // failed execve.
  if (opened < 0) _exit(126);
  dup2(opened, descriptor);
  close(opened);
}

// Runs in the forked child only: nothing here may allocate or throw.
[[noreturn]] void BecomeProgram(const ChildProcess::Options& options, char* const* arguments,
                                char* const* environment) {
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
  int devNull = open("/dev/null", O_RDONLY);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    close(devNull);
  }
  RedirectTo(options.outputFile, STDOUT_FILENO);
  RedirectTo(options.errorFile, STDERR_FILENO);
  // Closes descriptors 3 to 1023, keeping only the inherited one, so the program does not get the
  // test runner's files or sockets.
  for (int descriptor = STDERR_FILENO + 1; descriptor <= kHighestDescriptorClosed; ++descriptor) {
    if (descriptor != options.inheritedDescriptor) close(descriptor);
  }
  // Clears close-on-exec so that the inherited descriptor survives execve.
  if (options.inheritedDescriptor >= 0) fcntl(options.inheritedDescriptor, F_SETFD, 0);
  // The test runner may have blocked or ignored signals; the program starts clean.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
  execve(arguments[0], arguments, environment);
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const Options& options) {
  if (options.arguments.empty()) throw std::invalid_argument("no program to start");
  std::vector<std::string> arguments = options.arguments;
  std::vector<std::string> environment = options.environment;
  std::vector<char*> argumentPointers = PointersTo(arguments);
  std::vector<char*> environmentPointers = PointersTo(environment);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) BecomeProgram(options, argumentPointers.data(), environmentPointers.data());
}

// Asked to stop first, so that an X server removes its lock and socket.
ChildProcess::~ChildProcess() {
  Signal(SIGTERM);
  // Polls every 5 ms, and returns early if the child was already reaped.
  if (WaitForExit(kGraceToStop)) return;
  kill(pid_, SIGKILL);
  // Blocks until the killed child is gone, so it is never left as a zombie.
  Reap(0);
}

bool ChildProcess::Reap(int flags) {
  int status = 0;
  pid_t result;
  do {
    result = waitpid(pid_, &status, flags);
  } while (result < 0 && errno == EINTR);
  if (result != pid_) return false;
  // A child killed by SIGTERM (15) gives 143.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

bool ChildProcess::Running() { return !exitCode_ && !Reap(WNOHANG); }

void ChildProcess::Signal(int signalNumber) {
  if (Running()) kill(pid_, signalNumber);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
  return exitCode_;
}

std::optional<long long> ChildProcess::PeakResidentBytes() const {
  std::optional<long long> kiB = ProcField("/proc/" + std::to_string(pid_) + "/status", "VmHWM:");
  if (!kiB) return std::nullopt;
  // VmHWM is given in kiB: 2048 becomes 2,097,152 bytes.
  return *kiB * 1024;
}

std::optional<long long> ChildProcess::BytesRead() const {
  return ProcField("/proc/" + std::to_string(pid_) + "/io", "rchar:");
}

std::optional<double> ChildProcess::CpuSeconds() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command's name, which may hold spaces, in brackets:
  // the state is the third field, user and system time the 14th and 15th.
  std::size_t nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  // The +2 skips the ")" and the space after it, so the stream starts at the state, field 3.
  std::istringstream fields(stat.substr(nameEnd + 2));
  std::string field;
  // Discards fields 3 to 13, eleven in all, leaving utime and stime next.
  for (int skipped = 3; skipped < 14 && fields >> field; ++skipped) {
  }
  long long userTicks = 0;
  long long systemTicks = 0;
  if (!(fields >> userTicks >> systemTicks)) return std::nullopt;
  // For example, 250 ticks at 100 ticks per second give 2.5 seconds.
  return static_cast<double>(userTicks + systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
