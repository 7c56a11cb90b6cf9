#pragma once

#include <string>
#include <vector>

// The program under test, which CTest names in SKETCH_PROGRAM, and the tools
// that the build found.
std::string SketchPath();
std::string XvfbPath();
std::string CjpegPath();
std::string DjpegPath();
// Empty where libfaketime is not installed.
std::string FaketimeLibraryPath();
// Where CTest asks for it, every session runs under a window manager with
// click-to-focus (openbox), as on a desktop.
bool UnderWindowManager();
std::string OpenboxPath();
// Empty where unshare, or the folder of glibc's code page converters, was not found.
std::string UnsharePath();
std::string GconvDirectory();

// The test's own environment, without anything that would choose a display,
// a video or audio driver, a clock, a double-click time, code page
// converters or a speech server for a child.
std::vector<std::string> InheritedEnvironment();
