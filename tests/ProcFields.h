#pragma once

// What the kernel counts for a process, read from its files under /proc.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

// The number after `name` in a /proc file of "name value" lines, such as
// "VmHWM:" in status (KiB) or "rchar:" in io (bytes).
inline std::optional<long long> ProcField(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string field;
    long long value = 0;
    if (fields >> field >> value && field == name) return value;
  }
  return std::nullopt;
}
