// The piece's entry point: the platform's start-up, the one form, the message
// loop, and the report of an error that keeps the window from being built.

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "platform/gui/MessageText.h"
#include "platform/gui/TApplication.h"
#include "platform/system/Announcement.h"
#include "platform/system/Cp932.h"
#include "platform/system/Errors.h"
#include "platform/system/Sound.h"
#include "ui/Main.h"

namespace {

// The file name as the program's texts hold it, in code page 932.
std::string ExecutableFileName(const char* argv0) {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string name = length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string(argv0 ? argv0 : "");
  return Utf8ToCp932(name).value_or(name);
}

// Nothing caught the error: say what and where on standard error always, and
// in a box where the window system can show one. Without the code page's
// converter, whatever the error was, the report cannot be converted for
// either: one line that needs no converter says what is missing instead.
int ReportLastResort(const std::string& exeFileName, std::exception_ptr error) noexcept {
  try {
    ErrorDescription description = DescribeError(error);
    std::string text =
        LastResortReport(description.className, exeFileName, description.address, description.message);
    std::cerr << Cp932ToUtf8(text) << std::endl;
    if (Application) {
      try {
        Application->MessageBox(text, "アプリケーション エラー");
      } catch (...) {
        // The window system refused the box as well: standard error has it.
      }
    }
  } catch (const ECodePageUnavailable&) {
    std::cerr << CodePageUnavailableReport() << std::endl;
  } catch (...) {
    std::cerr << UnreportableErrorReport() << std::endl;
  }
  return 1;
}

}  // namespace

int main(int, char** argv) {
  // Known once converted; the report does without it.
  std::string exeFileName;
  std::unique_ptr<TApplication> application;
  int exitCode = 0;
  try {
    exeFileName = ExecutableFileName(argv[0]);
    application = std::make_unique<TApplication>(exeFileName);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (...) {
    exitCode = ReportLastResort(exeFileName, std::current_exception());
  }
  application.reset();  // destroys Form1 with its components, then the platform
  // A sound device stuck in a write, or a speech server that never answers,
  // would hold the flushing of open files at exit for ever; nothing of ours
  // is left to flush.
  if (SoundPlayerStillRunning() || AnnouncerStillRunning()) std::_Exit(exitCode);
  return exitCode;
}
