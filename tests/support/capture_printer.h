#pragma once
// The printer double: keeps the stream a program printed.
#include <string>
#include <string_view>

#include "console/printer.h"

namespace console {

// Keeps what was printed (tests).
class CapturePrinter : public Printer {
 public:
  void send(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }
  void clear() { bytes_.clear(); }

 private:
  std::string bytes_;
};

}  // namespace console
