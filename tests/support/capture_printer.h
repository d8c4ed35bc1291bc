#pragma once
// The printer double: keeps the stream a program printed.
#include <string>
#include <string_view>
#include <vector>

#include "console/printer.h"

namespace console {

// Keeps what was printed (tests), and where each job ended.
class CapturePrinter : public Printer {
 public:
  void send(std::string_view bytes) override { bytes_.append(bytes); }
  void endJob() override {
    if (jobEnds_.empty() || jobEnds_.back() != bytes_.size()) jobEnds_.push_back(bytes_.size());
  }
  const std::string& bytes() const { return bytes_; }
  // The bytes of every job that printed something.
  std::vector<std::string> jobs() const {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t end : jobEnds_) {
      if (end > from) out.push_back(bytes_.substr(from, end - from));
      from = end;
    }
    if (from < bytes_.size()) out.push_back(bytes_.substr(from));
    return out;
  }
  void clear() {
    bytes_.clear();
    jobEnds_.clear();
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> jobEnds_;
};

}  // namespace console
