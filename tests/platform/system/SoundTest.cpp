// The chime player against SDL's disk audio driver, which writes whatever the
// device plays to a file: what reaches the file, when the device opens, and
// that bad files neither block nor stop later sounds; and that stopping never
// waits for the device.

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/Sound.h"
#include "tools/WaveFile.h"

// While armed, allocation fails on every thread but the test's: the player's
// own thread then meets what a machine out of memory gives it.
namespace {
std::atomic<bool> allocationFailsElsewhere{false};
std::atomic<int> refusedAllocations{0};
const std::thread::id testThread = std::this_thread::get_id();
}  // namespace

void* operator new(std::size_t size) {
  if (allocationFailsElsewhere && std::this_thread::get_id() != testThread) {
    ++refusedAllocations;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// GCC sees these freeing what it takes for the standard new's memory.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

constexpr int kSampleRate = 8000;
constexpr Uint64 kTimeoutMs = 5000;
// Enough of a tone's start to tell it from anything else in the file.
constexpr std::size_t kOpeningBytes = 256;

// 16-bit mono samples, never silent, that repeat only after 30011 of them,
// longer than any tone here.
std::vector<char> ToneBytes(int samples) {
  std::vector<char> bytes;
  for (int i = 0; i < samples; ++i) {
    auto sample = static_cast<std::uint16_t>(1000 + (i * 37) % 30011);
    bytes.push_back(static_cast<char>(sample & 0xFF));
    bytes.push_back(static_cast<char>(sample >> 8));
  }
  return bytes;
}

void WriteWave(const std::filesystem::path& file, const std::vector<char>& data) {
  wave_file::WriteMonoWave16(file, kSampleRate, data);
}

bool WaitFor(const std::function<bool()>& condition) {
  const Uint64 deadline = SDL_GetTicks64() + kTimeoutMs;
  while (!condition()) {
    if (SDL_GetTicks64() >= deadline) return false;
    SDL_Delay(5);
  }
  return true;
}

// Where each copy of the pattern starts in the data.
std::vector<std::size_t> FindAll(const std::vector<char>& data, const std::vector<char>& pattern) {
  std::vector<std::size_t> found;
  for (auto at = data.begin();
       (at = std::search(at, data.end(), pattern.begin(), pattern.end())) != data.end(); ++at) {
    found.push_back(static_cast<std::size_t>(at - data.begin()));
  }
  return found;
}

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "sound-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directory(root_ / "[]");
    if (const char* driver = std::getenv("SDL_AUDIODRIVER")) savedDriver_ = driver;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", AudioFile().c_str(), 1);
  }

  void TearDown() override {
    StopSoundPlayer();
    if (savedDriver_) {
      setenv("SDL_AUDIODRIVER", savedDriver_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
    unsetenv("SDL_DISKAUDIOFILE");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path AudioFile() const { return root_ / "played.raw"; }
  std::filesystem::path FolderFile(const std::string& name) const { return root_ / "[]" / name; }
  // The name as the piece gives it, with "\" before the file name.
  std::string SoundName(const std::string& name) const { return (root_ / "[]").string() + "\\" + name; }

  std::vector<char> Played() const {
    std::ifstream in(AudioFile(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Whether the disk driver holds its file open.
  bool DeviceOpen() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
      if (std::filesystem::read_symlink(entry.path(), error) == AudioFile()) return true;
    }
    return false;
  }

  bool WaitUntilPlayed(const std::vector<char>& pattern, std::size_t copies) {
    return WaitFor([&] { return FindAll(Played(), pattern).size() >= copies; });
  }

 private:
  std::filesystem::path root_;
  std::optional<std::string> savedDriver_;
};

// The device plays 16-bit stereo at 48 kHz, which SDL's disk driver grants as
// asked: every wave is converted to that.
constexpr int kDeviceRate = 48000;
constexpr std::size_t kDeviceFrameBytes = 4;
constexpr int kAudible = 100;

std::int16_t SampleAt(const std::vector<char>& audio, std::size_t byte) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(audio[byte]) |
                                   static_cast<std::uint8_t>(audio[byte + 1]) << 8);
}

// The device frames from the first audible sample to the last one.
std::size_t AudibleFrames(const std::vector<char>& audio) {
  std::optional<std::size_t> first;
  std::size_t last = 0;
  for (std::size_t i = 0; i + 1 < audio.size(); i += 2) {
    if (std::abs(SampleAt(audio, i)) <= kAudible) continue;
    if (!first) first = i;
    last = i;
  }
  return first ? (last - *first) / kDeviceFrameBytes + 1 : 0;
}

// Whether a thread of this process waits in write(2): the device thread, once
// the pipe it writes to is full.
bool AThreadWaitsInWrite() {
  constexpr int kWrite = 1;  // the system call's number on Linux
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    int number = -1;
    std::ifstream(task.path() / "syscall") >> number;
    if (number == kWrite) return true;
  }
  return false;
}

// What the device played from its first audible sample on.
std::vector<char> OpeningOf(const std::vector<char>& audio) {
  for (std::size_t i = 0; i + 1 < audio.size(); i += 2) {
    if (std::abs(SampleAt(audio, i)) <= kAudible) continue;
    if (audio.size() - i < kOpeningBytes) break;
    return std::vector<char>(audio.begin() + static_cast<std::ptrdiff_t>(i),
                             audio.begin() + static_cast<std::ptrdiff_t>(i + kOpeningBytes));
  }
  return {};
}

class RateTest : public SoundTest, public testing::WithParamInterface<int> {};

// A quarter of a second at any rate plays as a quarter of a second at the
// device's rate, and the device opens only when the sound plays.
TEST_P(RateTest, PlaysTheWholeWaveAtTheDevicesRate) {
  const int rate = GetParam();
  wave_file::WriteMonoWave16(FolderFile("r1.wav"), static_cast<std::uint32_t>(rate), ToneBytes(rate / 4));
  StartSoundPlayer();
  EXPECT_FALSE(std::filesystem::exists(AudioFile())) << "the device opened before any sound";

  PlaySoundAsync(SoundName("r1.wav"));
  // The device closes once the sound has played.
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(AudioFile()) && !DeviceOpen(); }))
      << "the device did not close";
  const std::size_t expected = kDeviceRate / 4;
  std::size_t frames = AudibleFrames(Played());
  EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(expected), kDeviceRate / 100.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, RateTest, testing::Values(8000, 22050, 48000, 96000, 768000),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// 1,000 samples at 1 Hz last over a quarter of an hour: the device plays
// them at its own pace, a buffer at a time, and stopping drops the rest at
// once. The stop does not wait for the device, which SDL closes only after
// two more buffers.
TEST_F(SoundTest, AOneHertzWavePlaysAtTheDevicesPaceAndStopsAtOnce) {
  wave_file::WriteMonoWave16(FolderFile("r1.wav"), 1, ToneBytes(1000));
  PlaySoundAsync(SoundName("r1.wav"));
  ASSERT_TRUE(WaitFor([&] { return AudibleFrames(Played()) >= kDeviceRate / 10; }))
      << "a tenth of a second of the sound never reached the device";

  const Uint64 asked = SDL_GetTicks64();
  StopSoundPlayer();
  EXPECT_LT(SDL_GetTicks64() - asked, 500u);
  EXPECT_TRUE(SoundPlayerStillRunning()) << "the stop waited for the device to close";
  // Within a few device buffers, not when the quarter of an hour is over.
  EXPECT_TRUE(WaitFor([&] { return !DeviceOpen(); })) << "the device never closed";
}

TEST_F(SoundTest, ANewSoundCutsOffTheOneStillPlaying) {
  std::vector<char> tone = ToneBytes(kSampleRate * 3);
  WriteWave(FolderFile("r1.wav"), tone);

  PlaySoundAsync(SoundName("r1.wav"));
  std::vector<char> opening;
  ASSERT_TRUE(WaitFor([&] { return !(opening = OpeningOf(Played())).empty(); })) << "the first tone did not start";
  PlaySoundAsync(SoundName("r1.wav"));
  ASSERT_TRUE(WaitUntilPlayed(opening, 2)) << "the second tone did not start";

  std::vector<std::size_t> starts = FindAll(Played(), opening);
  EXPECT_LT(starts[1] - starts[0], std::size_t{3} * kDeviceRate * kDeviceFrameBytes)
      << "the first tone played to its end";
}

struct BadSoundCase {
  std::string name;
  std::function<void(const std::filesystem::path&)> make;  // leaves the file missing when empty
};

void PrintTo(const BadSoundCase& c, std::ostream* out) { *out << c.name; }

class BadSoundTest : public SoundTest, public testing::WithParamInterface<BadSoundCase> {};

// A bad file plays nothing, and the next good one still plays: the player is
// not stuck on it (a FIFO would block a read until someone writes to it).
TEST_P(BadSoundTest, PlaysNothingAndLetsTheNextSoundPlay) {
  if (GetParam().make) GetParam().make(FolderFile("bad.wav"));
  WriteWave(FolderFile("r1.wav"), ToneBytes(kSampleRate / 10));

  PlaySoundAsync(SoundName("bad.wav"));
  SDL_Delay(200);
  EXPECT_FALSE(std::filesystem::exists(AudioFile())) << "the device opened for a bad file";
  PlaySoundAsync(SoundName("r1.wav"));
  EXPECT_TRUE(WaitFor([&] { return AudibleFrames(Played()) > 0; }))
      << "the good file did not play after the bad one";

  // Should a read have got stuck on a FIFO, a writer lets it go.
  int writer = open(FolderFile("bad.wav").c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) close(writer);
}

const BadSoundCase kBadSounds[] = {
    {"Missing", nullptr},
    {"NotAWaveFile", [](const std::filesystem::path& file) { std::ofstream(file) << "not a wave file"; }},
    {"EmptyFile", [](const std::filesystem::path& file) { std::ofstream{file}; }},
    {"Folder", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
    {"Fifo", [](const std::filesystem::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
    // Beyond any rate SDL resamples from.
    {"RateTooHigh",
     [](const std::filesystem::path& file) { wave_file::WriteMonoWave16(file, 2000000000, ToneBytes(1000)); }},
};

INSTANTIATE_TEST_SUITE_P(Files, BadSoundTest, testing::ValuesIn(kBadSounds),
                         [](const testing::TestParamInfo<BadSoundCase>& info) { return info.param.name; });

// The device writes into a pipe that is read only until the sound is heard:
// once the pipe is full, the device thread blocks in its write for good, and
// closing the device would wait for ever.
TEST_F(SoundTest, StopsAtOnceWhileTheDeviceIsStalled) {
  const std::filesystem::path pipe = AudioFile().replace_extension(".fifo");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  setenv("SDL_DISKAUDIOFILE", pipe.c_str(), 1);
  WriteWave(FolderFile("r1.wav"), ToneBytes(kSampleRate * 60));
  PlaySoundAsync(SoundName("r1.wav"));
  std::vector<char> buffer(4096);
  ASSERT_TRUE(WaitFor([&] {
    ssize_t got = read(reader, buffer.data(), buffer.size());
    return got > 0 && AudibleFrames(std::vector<char>(buffer.begin(), buffer.begin() + got)) > 0;
  })) << "the sound never reached the pipe";
  const int capacity = fcntl(reader, F_GETPIPE_SZ);
  ASSERT_TRUE(WaitFor([&] {
    int buffered = 0;
    return ioctl(reader, FIONREAD, &buffered) == 0 && buffered >= capacity;
  })) << "the pipe never filled";
  ASSERT_TRUE(WaitFor(AThreadWaitsInWrite)) << "the device never got stuck in its write";

  const Uint64 asked = SDL_GetTicks64();
  StopSoundPlayer();
  EXPECT_LT(SDL_GetTicks64() - asked, 500u);
  EXPECT_TRUE(SoundPlayerStillRunning()) << "the stop did not leave the stalled player running";
  EXPECT_TRUE(AThreadWaitsInWrite()) << "the device let go of its write";

  // Reading on lets the device thread go; the player then closes the device,
  // and with it the pipe.
  const bool released = WaitFor([&] { return read(reader, buffer.data(), buffer.size()) == 0; });
  EXPECT_TRUE(released) << "the device was never closed";
  // Closing with a writer left would end this process by SIGPIPE.
  if (released) close(reader);
}

TEST_F(SoundTest, WithoutAnAudioDriverNothingPlaysAndNothingFails) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  WriteWave(FolderFile("r1.wav"), ToneBytes(kSampleRate / 10));
  PlaySoundAsync(SoundName("r1.wav"));
  StopSoundPlayer();
  EXPECT_FALSE(std::filesystem::exists(AudioFile()));
}

// A chime the player cannot make ready, here for want of memory, is dropped
// without a word, as one whose file cannot be read; the next one plays.
TEST_F(SoundTest, AChimeThatRunsOutOfMemoryIsDroppedAndTheNextPlays) {
  WriteWave(FolderFile("r1.wav"), ToneBytes(kSampleRate / 10));
  StartSoundPlayer();
  refusedAllocations = 0;
  allocationFailsElsewhere = true;
  PlaySoundAsync(SoundName("r1.wav"));
  bool refused = WaitFor([] { return refusedAllocations > 0; });
  allocationFailsElsewhere = false;
  ASSERT_TRUE(refused) << "the player never asked for memory";
  PlaySoundAsync(SoundName("r1.wav"));
  EXPECT_TRUE(WaitFor([this] { return AudibleFrames(Played()) > 0; })) << "the next chime did not play";
}

}  // namespace
