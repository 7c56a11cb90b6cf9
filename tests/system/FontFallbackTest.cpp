// A desktop without a Japanese font: the program says why its texts cannot
// show and how to mend it, takes the ordinary sans-serif face, and runs on.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "SketchFolder.h"
#include "SketchSession.h"
#include "TestPattern.h"
#include "Waiting.h"

namespace {

constexpr milliseconds kExitTimeout(5000);

// Only DejaVu, with the system's rules for families and aliases.
std::string WriteDejaVuOnlyConfiguration(const SketchFolder& folder) {
  std::filesystem::path file = folder.ScratchPath("fonts.conf");
  std::ofstream out(file);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
      << "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
      << "  <cachedir>" << folder.ScratchPath("font-cache").string() << "</cachedir>\n"
      << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
  return file.string();
}

TEST(FontFallbackTest, WithoutAJapaneseFontOneLineSaysHowToMendItAndTheProgramRunsOn) {
  SketchFolder folder;
  folder.WritePicture(MakeTestPattern(321, 321), {});
  SketchSession::Options options;
  options.environment = {"FONTCONFIG_FILE=" + WriteDejaVuOnlyConfiguration(folder)};
  SketchSession sketch(folder, options);

  std::optional<XClient::WindowInfo> window = sketch.WaitForMainWindow();
  ASSERT_TRUE(window) << "standard error: " << sketch.ErrorOutput();
  std::string report = sketch.ErrorOutput();
  EXPECT_NE(report.find(reinterpret_cast<const char*>(u8"日本語のフォントが見つからない")), std::string::npos) << report;
  EXPECT_NE(report.find("fonts-ipafont-gothic"), std::string::npos) << report;
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;

  sketch.X().SendDeleteWindow(window->id);
  std::optional<int> code = sketch.Program().WaitForExit(kExitTimeout);
  ASSERT_TRUE(code) << "the program did not end";
  EXPECT_EQ(*code, 0);
}

}  // namespace
