#pragma once

#include <exception>
#include <string>
#include <string_view>

// How the class library words what it reports. All texts are code page 932.

// The application title: the executable's file name after its last "/", cut
// at its first dot, every ASCII letter after the first byte in lower case.
std::string ApplicationTitleFromFileName(std::string_view fileName);

// An error message as the error box shows it: a full stop is added unless the
// message is empty or its last character sorts at or before "." by its first byte.
std::string WithFullStop(std::string_view message);

// What a report says of an error, whatever was thrown: its kind, its message
// and the code address where it arose (null where that is not known).
struct ErrorDescription {
  std::string className;
  std::string message;
  const void* address = nullptr;
};
ErrorDescription DescribeError(std::exception_ptr error);

// The text of the last-resort report for an error that stopped start-up; the
// module is named by the executable's file name without its folder.
std::string LastResortReport(std::string_view className, std::string_view exeFileName,
                             const void* address, std::string_view message);

// The last-resort report, one line already in UTF-8, where code page 932
// cannot be converted at all: no other report can be shown then.
std::string_view CodePageUnavailableReport();

// One line in UTF-8 for when even the report could not be made.
std::string_view UnreportableErrorReport();
