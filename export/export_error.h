#pragma once
// The one failure of ktexport: a plain line for standard error and the exit status it ends
// with (1 for the data, 2 for the way the program was called).
#include <stdexcept>
#include <string>
#include <string_view>

namespace ktexport {

inline constexpr int kDataStatus = 1;
inline constexpr int kUsageStatus = 2;

// A control byte out of a damaged file or an argument, NUL among them, would cut or garble the
// line on a terminal: it is shown as \xNN.
inline std::string shownText(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127)
      out += std::string("\\x") + kHex[code >> 4] + kHex[code & 15];
    else
      out += c;
  }
  return out;
}

class ExportError : public std::runtime_error {
 public:
  ExportError(int status, const std::string& message)
      : std::runtime_error(shownText(message)), status_(status) {}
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
