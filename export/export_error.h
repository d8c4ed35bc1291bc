#pragma once
// The one failure of ktexport: a plain line for standard error and the exit status it ends
// with (1 for the data, 2 for the way the program was called).
#include <stdexcept>
#include <string>

namespace ktexport {

inline constexpr int kDataStatus = 1;
inline constexpr int kUsageStatus = 2;

class ExportError : public std::runtime_error {
 public:
  ExportError(int status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

inline ExportError dataError(const std::string& message) {
  return ExportError(kDataStatus, message);
}
inline ExportError usageError(const std::string& message) {
  return ExportError(kUsageStatus, message);
}

}  // namespace ktexport
