#pragma once
// The one failure type of the suite: a file, device or switch operation that did not work.
#include <stdexcept>
#include <string>
#include <utility>

namespace console {

class Failure : public std::runtime_error {
 public:
  // text: the failure's own words, e.g. "File not found", "Input past end of file".
  // place: what was being done to what, when the one who throws knows it better than the
  // program's policy does, e.g. "printing to |lp -o raw".
  explicit Failure(const std::string& text, std::string place = {})
      : std::runtime_error(text), place_(std::move(place)) {}
  std::string text() const { return what(); }
  const std::string& place() const { return place_; }

 private:
  std::string place_;
};

// The failure texts the system knows.
namespace failure {
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kPastEnd = "Input past end of file";
inline constexpr const char* kDeviceTimeout = "Device timeout";
inline constexpr const char* kOutOfPaper = "Out of paper";
inline constexpr const char* kDeviceFault = "Device fault";
inline constexpr const char* kDiskFull = "Disk full";
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kPermissionDenied = "Permission denied";
inline constexpr const char* kBadFileName = "Bad file name";
}  // namespace failure

}  // namespace console
