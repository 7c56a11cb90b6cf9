// The program against what a careless or hostile setup hands it: a folder or
// a stub where the picture should be, a picture cut short, gigabytes under the
// picture's name or of endless scans, a wave file of noise, no sound card and no Japanese
// font. It neither crashes nor hangs, opens its window and reports exactly
// what it must, or nothing.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrozenClock.h"
#include "ImageChecks.h"
#include "JpegTools.h"
#include "SketchFolder.h"
#include "SketchLayout.h"
#include "SketchSession.h"
#include "TestPattern.h"
#include "Waiting.h"
#include "tests/JpegHeaderBytes.h"
#include "tests/ManyScanJpeg.h"

namespace {

constexpr milliseconds kSettle(400);
constexpr milliseconds kPaintTimeout(5000);
// Long enough for the chime to be asked for, on the second tick, many times over.
constexpr milliseconds kRunningOn(1000);
constexpr milliseconds kExitTimeout(5000);

int BoxesMapped(SketchSession& sketch) {
  int count = 0;
  for (const XClient::WindowChange& change : sketch.X().ChangeHistory()) {
    if (change.change == XClient::Change::Mapped && SketchSession::IsMessageBox(change.window)) ++count;
  }
  return count;
}

void ExpectEndsCleanlyOnTerminate(SketchSession& sketch) {
  sketch.Program().Signal(SIGTERM);
  std::optional<int> code = sketch.Program().WaitForExit(kExitTimeout);
  ASSERT_TRUE(code) << "still running after SIGTERM";
  EXPECT_EQ(*code, 0) << "standard error: " << sketch.ErrorOutput();
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same noise on every run, so that a failure can be repeated.
std::string Noise(std::size_t size) {
  std::mt19937 generator(5422493);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(byte(generator));
  return bytes;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// ---- Pictures that cannot be loaded: the box first, then the window.

struct UnloadablePictureCase {
  std::string name;
  std::function<void(const SketchFolder&)> prepare;
};

void PrintTo(const UnloadablePictureCase& c, std::ostream* out) { *out << c.name; }

const UnloadablePictureCase kUnloadablePictures[] = {
    // A directory opens for reading on Linux; it is still no file to load.
    {"DirectoryInItsPlace", [](const SketchFolder& f) { std::filesystem::create_directory(f.PicturePath()); }},
    // One byte has no start-of-image marker, whether or not it begins one.
    {"OneByte", [](const SketchFolder& f) { f.WritePictureBytes("J"); }},
    {"OneByteOfAMarker", [](const SketchFolder& f) { f.WritePictureBytes("\xff"); }},
};

class HostilePictureTest : public testing::TestWithParam<UnloadablePictureCase> {};

TEST_P(HostilePictureTest, BoxComesBeforeTheWindowThenTheWindowOpens) {
  SketchFolder folder;
  GetParam().prepare(folder);
  SketchSession sketch(folder);

  std::optional<XClient::WindowInfo> box = sketch.WaitForMessageBox();
  ASSERT_TRUE(box) << "no message box; standard error: " << sketch.ErrorOutput();
  Pause(kSettle);
  EXPECT_FALSE(sketch.MainWindow()) << "the window is up while the start-up error is shown";

  sketch.Input().TypeKey(box->id, XK_Return);
  ASSERT_TRUE(sketch.WaitForMainWindow()) << "the window did not open after the box";
  Pause(kSettle);
  EXPECT_FALSE(sketch.MessageBox()) << "a second box";
  EXPECT_EQ(BoxesMapped(sketch), 1);
  EXPECT_TRUE(sketch.Program().Running());
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostilePictureTest, testing::ValuesIn(kUnloadablePictures),
                         [](const testing::TestParamInfo<UnloadablePictureCase>& info) { return info.param.name; });

// ---- Gigabytes under the picture's name, on a machine with the memory to
// hold them: the box as soon as a normal start would show its window, and no
// more memory or reading than such a start takes.

struct HugeFileCase {
  std::string name;
  std::uintmax_t size;
  bool startsAsJpeg;  // a sound header, then zeros; else zeros alone
};

void PrintTo(const HugeFileCase& c, std::ostream* out) { *out << c.name; }

const HugeFileCase kHugeFiles[] = {
    {"TwoGiBOfZeros", 2ULL << 30, false},
    {"TwoGiBAfterAJpegHeader", 2ULL << 30, true},
    {"TwoHundredMiBAfterAJpegHeader", 200ULL << 20, true},
};

// How far a start with a huge file may exceed a normal one. The time is the
// processor's, which the machine's other work does not stretch: reading a
// file costs it, and what it reads is counted besides.
constexpr double kMoreCpuSeconds = 1.0;
constexpr long long kMoreMemory = 4LL << 20;
constexpr long long kMoreRead = 1LL << 20;

// What a start cost: the time until it showed its first window, and the
// memory and reading once that had painted.
struct StartCost {
  double seconds = 0;
  double cpuSeconds = 0;
  long long peakBytes = 0;
  long long bytesRead = 0;
};

std::string Describe(const StartCost& cost) {
  return std::to_string(cost.seconds) + " s (" + std::to_string(cost.cpuSeconds) + " s of processor), peak " +
         std::to_string(cost.peakBytes >> 10) + " KiB, read " + std::to_string(cost.bytesRead >> 10) + " KiB";
}

// Measures a start from the program's launch: Shown() is called once its
// first window is up, Painted() once that has drawn what it must.
class StartMeter {
 public:
  explicit StartMeter(SketchSession& sketch) : sketch_(sketch) {}

  bool Shown() {
    cost_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::optional<double> cpu = sketch_.Program().CpuSeconds();
    cost_.cpuSeconds = cpu.value_or(0);
    return cpu.has_value();
  }

  std::optional<StartCost> Painted() {
    std::optional<long long> peak = sketch_.Program().PeakResidentBytes();
    std::optional<long long> read = sketch_.Program().BytesRead();
    if (!peak || !read) return std::nullopt;
    cost_.peakBytes = *peak;
    cost_.bytesRead = *read;
    return cost_;
  }

 private:
  SketchSession& sketch_;
  const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  StartCost cost_;
};

// Freed memory waits, resident, in the address sanitizer's quarantine for as
// long as that has room: the peak would grow with the time a start has run,
// not with what it holds.
SketchSession::Options MeasuredSessionOptions() {
  SketchSession::Options options;
#ifdef __SANITIZE_ADDRESS__
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":quarantine_size_mb=0");
#endif
  return options;
}

// The shipped picture, until its window shows it.
std::optional<StartCost> NormalStartCost() {
  SketchFolder folder;
  folder.WritePictureBytes(ReadBytes(std::filesystem::path(SOURCE_DIR) / "[]" / "sketch5422493.jpg"));
  RgbImage expected = ClientWithPicture(DecodeJpeg(folder.PicturePath(), {"-dct", "float"}));
  SketchSession sketch(folder, MeasuredSessionOptions());
  StartMeter meter(sketch);
  if (!sketch.WaitForMainWindow() || !meter.Shown()) return std::nullopt;
  if (!WaitUntil([&] { return Differences(sketch.CaptureClient(), expected, kPictureArea, kLabelAreas).empty(); },
                 kPaintTimeout)) {
    return std::nullopt;
  }
  return meter.Painted();
}

class HugePictureFileTest : public testing::TestWithParam<HugeFileCase> {
 protected:
  static void SetUpTestSuite() { normal_ = NormalStartCost(); }
  static inline std::optional<StartCost> normal_;
};

TEST_P(HugePictureFileTest, BoxComesAsSoonAndCostsNoMoreThanANormalStart) {
  ASSERT_TRUE(normal_) << "a normal start did not show its picture, or its costs could not be read";
  SketchFolder folder;
  std::string header;
  if (GetParam().startsAsJpeg) {
    folder.WritePicture(MakeTestPattern(kPictureArea.width, kPictureArea.height), {});
    header = JpegHeaderOf(ReadBytes(folder.PicturePath()));
  }
  // Holes read as zeros; the disk holds none of it.
  folder.WritePictureBytes(header);
  std::filesystem::resize_file(folder.PicturePath(), GetParam().size);
  SketchSession sketch(folder, MeasuredSessionOptions());
  StartMeter meter(sketch);

  std::optional<XClient::WindowInfo> box = sketch.WaitForMessageBox();
  ASSERT_TRUE(box) << "no message box; standard error: " << sketch.ErrorOutput();
  ASSERT_TRUE(meter.Shown()) << "the processor time of the start could not be read";
  // Measured once the box has drawn its stop sign: all it takes is then taken.
  ASSERT_TRUE(WaitUntil(
      [&] {
        RgbImage drawn = sketch.X().Capture(box->x, box->y, box->width, box->height);
        return Shows(drawn, {0, 0, box->width, box->height}, IsStopSignRed);
      },
      kPaintTimeout));
  std::optional<StartCost> cost = meter.Painted();
  ASSERT_TRUE(cost) << "the costs of the start could not be read";
  SCOPED_TRACE("normal start: " + Describe(*normal_) + "; this start: " + Describe(*cost));
  EXPECT_LT(cost->cpuSeconds, normal_->cpuSeconds + kMoreCpuSeconds);
  EXPECT_LT(cost->peakBytes, normal_->peakBytes + kMoreMemory);
  EXPECT_LT(cost->bytesRead, normal_->bytesRead + kMoreRead);
  EXPECT_FALSE(sketch.MainWindow()) << "the window is up while the start-up error is shown";

  sketch.Input().TypeKey(box->id, XK_Return);
  ASSERT_TRUE(sketch.WaitForMainWindow()) << "the window did not open after the box";
  EXPECT_EQ(BoxesMapped(sketch), 1);
  ExpectEndsCleanlyOnTerminate(sketch);
}

INSTANTIATE_TEST_SUITE_P(Files, HugePictureFileTest, testing::ValuesIn(kHugeFiles),
                         [](const testing::TestParamInfo<HugeFileCase>& info) { return info.param.name; });

// ---- Pictures that load but fail in the first paint: the window first, the
// box over it within a second, and then a window that answers.

// Seconds of the program's processor time from the window to the box: the
// codec's work, which the machine's other load does not stretch as it does
// the wall clock.
constexpr double kBoxLimit = 1.0;

// 4096 x 4096 grey, in 20,000 scans of a few dozen bytes each: a codec that
// decoded them all would pass over the whole picture 20,000 times.
void WriteScanBomb(const SketchFolder& folder) {
  const std::filesystem::path script = folder.ScratchPath("scans.txt");
  WriteFile(script, many_scans::kGreyscaleTwoScans);
  folder.WritePicture(RgbImage(4096, 4096), {"-grayscale", "-scans", script.string()});
  folder.WritePictureBytes(many_scans::WithScans(ReadBytes(folder.PicturePath()), 20000));
}

struct UndecodablePictureCase {
  std::string name;
  std::function<void(const SketchFolder&)> prepare;
};

void PrintTo(const UndecodablePictureCase& c, std::ostream* out) { *out << c.name; }

const UndecodablePictureCase kUndecodablePictures[] = {
    {"Empty", [](const SketchFolder& f) { f.WritePictureBytes(""); }},
    {"TwentyThousandScans", WriteScanBomb},
};

class HostileDecodeTest : public testing::TestWithParam<UndecodablePictureCase> {};

TEST_P(HostileDecodeTest, BoxComesOverTheWindowAtOnceAndTheWindowAnswersAfterIt) {
  SketchFolder folder;
  GetParam().prepare(folder);
  SketchSession sketch(folder);

  std::optional<XClient::WindowInfo> window = sketch.WaitForMainWindow();
  ASSERT_TRUE(window) << "standard error: " << sketch.ErrorOutput();
  const auto shown = std::chrono::steady_clock::now();
  std::optional<double> cpuAtWindow = sketch.Program().CpuSeconds();
  std::optional<XClient::WindowInfo> box = sketch.WaitForMessageBox();
  std::optional<double> cpuAtBox = sketch.Program().CpuSeconds();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
  ASSERT_TRUE(box) << "no message box";
  ASSERT_TRUE(cpuAtWindow && cpuAtBox) << "the program's processor time could not be read";
  EXPECT_LT(*cpuAtBox - *cpuAtWindow, kBoxLimit) << "and " << seconds << " s on the wall clock";

  sketch.Input().TypeKey(box->id, XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return !sketch.MessageBox(); }, kPaintTimeout)) << "the box did not close";
  sketch.X().SendDeleteWindow(window->id);
  std::optional<int> code = sketch.Program().WaitForExit(kExitTimeout);
  ASSERT_TRUE(code) << "the window did not answer its close box";
  EXPECT_EQ(*code, 0) << "standard error: " << sketch.ErrorOutput();
  EXPECT_EQ(BoxesMapped(sketch), 1);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostileDecodeTest, testing::ValuesIn(kUndecodablePictures),
                         [](const testing::TestParamInfo<UndecodablePictureCase>& info) { return info.param.name; });

// ---- A picture cut short: what was read shows, and nothing is reported.

TEST(HostileTruncatedPictureTest, ShowsTheRowsThatArePresentWithoutAReport) {
  SketchFolder folder;
  folder.WritePicture(MakeTestPattern(kPictureArea.width, kPictureArea.height), {"-quality", "85"});
  RgbImage expected = ClientWithPicture(DecodeJpeg(folder.PicturePath(), {"-dct", "float"}));
  std::string whole = ReadBytes(folder.PicturePath());
  folder.WritePictureBytes(whole.substr(0, whole.size() / 2));
  SketchSession sketch(folder);
  ASSERT_TRUE(sketch.WaitForMainWindow()) << "standard error: " << sketch.ErrorOutput();

  // Below the title line and well above where the data runs out.
  const Area topRows{kPictureArea.x, kTitleArea.y + kTitleArea.height, kPictureArea.width, 48};
  RgbImage shown;
  std::vector<PixelAt> differences;
  WaitUntil(
      [&] {
        shown = sketch.CaptureClient();
        differences = Differences(shown, expected, topRows);
        return differences.empty();
      },
      kPaintTimeout);
  EXPECT_TRUE(differences.empty()) << Describe(differences, shown, expected);
  Pause(kSettle);
  EXPECT_EQ(BoxesMapped(sketch), 0);
  EXPECT_TRUE(sketch.MainWindow());
  EXPECT_TRUE(sketch.Program().Running());
}

// ---- The chime going wrong: never reported, the program runs on.

void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A well-formed 16-bit mono PCM header whose data chunk claims far more than the
// noise that follows it.
std::string WaveHeaderOverNoise() {
  std::string bytes = "RIFF";
  PutLittleEndian(bytes, 0xFFFFFFF0, 4);
  bytes += "WAVEfmt ";
  PutLittleEndian(bytes, 16, 4);
  PutLittleEndian(bytes, 1, 2);  // PCM
  PutLittleEndian(bytes, 1, 2);  // mono
  PutLittleEndian(bytes, 44100, 4);
  PutLittleEndian(bytes, 88200, 4);  // bytes per second
  PutLittleEndian(bytes, 2, 2);  // bytes per frame
  PutLittleEndian(bytes, 16, 2);
  bytes += "data";
  PutLittleEndian(bytes, 0xFFFFFFC0, 4);
  return bytes + Noise(1001);
}

std::filesystem::path WavePath(const SketchFolder& folder) { return folder.Root() / "[]" / "r1.wav"; }

struct SilentChimeCase {
  std::string name;
  // Writes what the case needs and gives the program's extra environment.
  std::function<std::vector<std::string>(const SketchFolder&)> prepare;
};

void PrintTo(const SilentChimeCase& c, std::ostream* out) { *out << c.name; }

const SilentChimeCase kSilentChimes[] = {
    {"WaveOfRandomBytes",
     [](const SketchFolder& f) {
       WriteFile(WavePath(f), Noise(4096));
       return std::vector<std::string>{};
     }},
    {"WaveHeaderOverTooLittleData",
     [](const SketchFolder& f) {
       WriteFile(WavePath(f), WaveHeaderOverNoise());
       return std::vector<std::string>{};
     }},
    // A sound file, and no device to play it on: ALSA with an empty
    // configuration knows of none, and naming "alsa" keeps SDL from falling
    // back on its silent driver.
    {"NoSoundCard",
     [](const SketchFolder& f) {
       f.WriteChime();
       std::filesystem::path noDevices = f.ScratchPath("asound.conf");
       WriteFile(noDevices, "");
       return std::vector<std::string>{"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + noDevices.string()};
     }},
};

class HostileChimeTest : public testing::TestWithParam<SilentChimeCase> {};

TEST_P(HostileChimeTest, NothingIsReportedAndTheProgramRunsOn) {
  // At UTC midnight the seed is 0 and the chime is asked for on the second tick.
  std::optional<std::vector<std::string>> environment = FrozenClockAt("00:00:00");
  if (!environment) GTEST_SKIP() << "libfaketime is not installed";
  SketchFolder folder;
  folder.WritePicture(MakeTestPattern(kPictureArea.width, kPictureArea.height), {});
  std::vector<std::string> extra = GetParam().prepare(folder);
  environment->insert(environment->end(), extra.begin(), extra.end());
  SketchSession::Options options;
  options.environment = *environment;
  SketchSession sketch(folder, options);

  ASSERT_TRUE(sketch.WaitForMainWindow()) << "standard error: " << sketch.ErrorOutput();
  Pause(kRunningOn);
  EXPECT_EQ(BoxesMapped(sketch), 0);
  ASSERT_TRUE(sketch.Program().Running()) << "standard error: " << sketch.ErrorOutput();
  ExpectEndsCleanlyOnTerminate(sketch);
}

INSTANTIATE_TEST_SUITE_P(Chimes, HostileChimeTest, testing::ValuesIn(kSilentChimes),
                         [](const testing::TestParamInfo<SilentChimeCase>& info) { return info.param.name; });

// ---- No Japanese face: the window opens all the same, scaled to the face
// that stands in.

const std::filesystem::path kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

void WriteFontConfiguration(const std::filesystem::path& file, const std::filesystem::path& fontFolder) {
  WriteFile(file,
            "<?xml version=\"1.0\"?>\n"
            "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
            "<fontconfig>\n"
            "  <dir>" + fontFolder.string() + "</dir>\n"
            "</fontconfig>\n");
}

TEST(HostileFontTest, WindowOpensSquareWithoutAReport) {
  if (!std::filesystem::is_directory(kDejaVuFolder)) GTEST_SKIP() << kDejaVuFolder << " is not installed";
  SketchFolder folder;
  folder.WritePicture(MakeTestPattern(kPictureArea.width, kPictureArea.height), {});
  std::filesystem::path configuration = folder.ScratchPath("fonts.conf");
  WriteFontConfiguration(configuration, kDejaVuFolder);
  SketchSession::Options options;
  options.environment = {"FONTCONFIG_FILE=" + configuration.string()};
  SketchSession sketch(folder, options);

  std::optional<XClient::WindowInfo> window = sketch.WaitForMainWindow();
  ASSERT_TRUE(window) << "standard error: " << sketch.ErrorOutput();
  Pause(kSettle);
  EXPECT_EQ(BoxesMapped(sketch), 0);
  // Grown or kept by the height of "0" in the stand-in face, but square.
  EXPECT_EQ(window->width, window->height);
  EXPECT_GE(window->width, kClientSize);
  EXPECT_TRUE(sketch.Program().Running());
}

}  // namespace
