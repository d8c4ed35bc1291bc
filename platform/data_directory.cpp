#include "platform/data_directory.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

std::string namedDataDirectory() {
  const char* named = ::getenv("KT_DATA");
  return named ? std::string(named) : std::string();
}

std::optional<std::string> enterDataDirectory() {
  const std::string dir = namedDataDirectory();
  if (dir.empty()) return std::nullopt;
  if (::chdir(dir.c_str()) != 0) return "KT_DATA=" + dir + ": " + std::strerror(errno);
  // A relative name would lead the next program (it starts in here) astray.
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec);
  if (!ec) ::setenv("KT_DATA", here.c_str(), 1);
  return std::nullopt;
}

bool startedBySwitch() {
  // The variable the program switch hands its carried state over in.
  const char* state = ::getenv("KT_SWITCH_STATE");
  return state && *state;
}

}  // namespace platform
