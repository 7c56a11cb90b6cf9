// However long the chime and whatever the sound device does, every normal end
// comes at once: a chime of 1,000 samples at 1 Hz lasts over a quarter of an
// hour, and a device that writes into a pipe nobody reads never finishes a
// buffer. The program is seeded at midnight, so its second tick chimes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EndingLimit.h"
#include "FrozenClock.h"
#include "SketchFolder.h"
#include "SketchLayout.h"
#include "SketchSession.h"
#include "TestPattern.h"
#include "Waiting.h"
#include "tools/WaveFile.h"

namespace {

constexpr milliseconds kChimeTimeout(8000);
constexpr milliseconds kExitTimeout(5000);
constexpr int kAudible = 1000;
// How long the device stays stalled before the end.
constexpr milliseconds kStalledFor(1000);

// 1,000 loud 16-bit samples at 1 Hz.
void WriteOneHertzChime(const SketchFolder& folder) {
  std::vector<char> pcm;
  for (int i = 0; i < 1000; ++i) {
    auto sample = static_cast<std::uint16_t>(i % 2 == 0 ? 20000 : -20000);
    pcm.push_back(static_cast<char>(sample & 0xFF));
    pcm.push_back(static_cast<char>(sample >> 8));
  }
  wave_file::WriteMonoWave16(folder.Root() / "[]" / "r1.wav", 1, pcm);
}

bool HasAudibleSample(const std::vector<char>& audio) {
  for (std::size_t i = 0; i + 1 < audio.size(); i += 2) {
    auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(audio[i]) |
                                            static_cast<std::uint8_t>(audio[i + 1]) << 8);
    if (sample > kAudible || sample < -kAudible) return true;
  }
  return false;
}

// Whether a thread of the program waits in write(2).
bool WaitsInWrite(pid_t program) {
  constexpr int kWrite = 1;  // the system call's number on Linux
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(program) + "/task", error)) {
    int number = -1;
    std::ifstream(task.path() / "syscall") >> number;
    if (number == kWrite) return true;
  }
  return false;
}

// Where SDL's disk driver writes what the device plays, and how the test
// tells that the chime is playing.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual std::filesystem::path Path() const = 0;
  // Waits until the device plays the chime, and for a stalling sink until the
  // device can write no more.
  virtual bool WaitUntilPlaying(pid_t program) = 0;
};

// A plain file, at the pace of a real device.
class FileSink : public AudioSink {
 public:
  explicit FileSink(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path Path() const override { return path_; }
  bool WaitUntilPlaying(pid_t) override {
    return WaitUntil(
        [&] {
          std::ifstream in(path_, std::ios::binary);
          return HasAudibleSample({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        },
        kChimeTimeout);
  }

 private:
  std::filesystem::path path_;
};

// A FIFO that is open for reading but read only until the chime is heard: the
// pipe then fills, and the device thread blocks in its write for good.
class StalledSink : public AudioSink {
 public:
  explicit StalledSink(std::filesystem::path path) : path_(std::move(path)) {
    if (mkfifo(path_.c_str(), 0600) == 0) reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  }
  // The session goes first, so no writer is left to get SIGPIPE.
  ~StalledSink() override {
    if (reader_ >= 0) close(reader_);
  }
  StalledSink(const StalledSink&) = delete;
  StalledSink& operator=(const StalledSink&) = delete;

  std::filesystem::path Path() const override { return path_; }
  bool WaitUntilPlaying(pid_t program) override {
    if (reader_ < 0) return false;
    if (!WaitUntil([&] { return HeardChime(); }, kChimeTimeout)) return false;
    if (!WaitUntil([&] { return Full() && WaitsInWrite(program); }, kChimeTimeout)) return false;
    // The first moments of a stall never held the end; a device left stalled
    // a while once did, for good (the exit's flushing of open files waited on
    // the device's own file).
    Pause(kStalledFor);
    return true;
  }

 private:
  bool HeardChime() {
    std::vector<char> buffer(4096);
    ssize_t got = read(reader_, buffer.data(), buffer.size());
    if (got <= 0) return false;
    buffer.resize(static_cast<std::size_t>(got));
    return HasAudibleSample(buffer);
  }

  bool Full() const {
    int bytes = 0;
    return ioctl(reader_, FIONREAD, &bytes) == 0 && bytes >= fcntl(reader_, F_GETPIPE_SZ);
  }

  std::filesystem::path path_;
  int reader_ = -1;
};

enum class Ending { DeleteWindow, Terminate, Interrupt };
enum class Device { File, Stalled };

struct EndingCase {
  std::string name;
  Ending ending;
  Device device;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

const EndingCase kEndings[] = {
    {"WmDeleteWindow", Ending::DeleteWindow, Device::File},
    {"Sigterm", Ending::Terminate, Device::File},
    {"Sigint", Ending::Interrupt, Device::File},
    {"WmDeleteWindowStalled", Ending::DeleteWindow, Device::Stalled},
    {"SigtermStalled", Ending::Terminate, Device::Stalled},
    {"SigintStalled", Ending::Interrupt, Device::Stalled},
};

class ChimeEndingTest : public testing::TestWithParam<EndingCase> {};

TEST_P(ChimeEndingTest, EndsAtOnceWithCodeZeroWhileTheChimePlays) {
  std::optional<std::vector<std::string>> environment = FrozenClockAt("00:00:00");
  if (!environment) GTEST_SKIP() << "libfaketime is not installed";
  SketchFolder folder;
  folder.WritePicture(MakeTestPattern(kPictureArea.width, kPictureArea.height), {});
  WriteOneHertzChime(folder);
  std::unique_ptr<AudioSink> sink;
  if (GetParam().device == Device::File) {
    sink = std::make_unique<FileSink>(folder.ScratchPath("audio.raw"));
  } else {
    sink = std::make_unique<StalledSink>(folder.ScratchPath("audio.fifo"));
  }
  environment->push_back("SDL_AUDIODRIVER=disk");
  environment->push_back("SDL_DISKAUDIOFILE=" + sink->Path().string());
  SketchSession::Options options;
  options.environment = *environment;
  SketchSession sketch(folder, options);
  std::optional<XClient::WindowInfo> window = sketch.WaitForMainWindow();
  ASSERT_TRUE(window);
  ASSERT_TRUE(sink->WaitUntilPlaying(sketch.Program().Pid())) << "the chime did not play";

  const auto asked = std::chrono::steady_clock::now();
  switch (GetParam().ending) {
    case Ending::DeleteWindow: sketch.X().SendDeleteWindow(window->id); break;
    case Ending::Terminate: sketch.Program().Signal(SIGTERM); break;
    case Ending::Interrupt: sketch.Program().Signal(SIGINT); break;
  }
  std::optional<int> code = sketch.Program().WaitForExit(kExitTimeout);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  ASSERT_TRUE(code) << "the program did not end";
  EXPECT_EQ(*code, 0) << sketch.ErrorOutput();
  EXPECT_LT(seconds, kQuickEndingSeconds);
}

INSTANTIATE_TEST_SUITE_P(Endings, ChimeEndingTest, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

}  // namespace
