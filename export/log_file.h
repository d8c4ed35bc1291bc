#pragma once
// A payment log read in bounded windows of whole lines, so a log of any length takes the same
// memory. The log is opened once, under the reader's lock, and read up to the size it had
// then: a posting only appends (or cuts back what it appended), so those bytes stay as they
// were, and each pass over them reads the same lines. Each window goes through the suite's own
// log reader (records::PaymentLogReader), so its lines are read and refused as the suite does.
#include <cstdint>
#include <memory>
#include <string>

#include "figures/loan.h"
#include "platform/disk_files.h"

namespace ktexport {

struct LoggedPayment {
  figures::PaymentRecord record;
  int line = 0;  // in the log file
};

// The log opened once, read up to the size it had then.
using LogFile = platform::ReadOnlyFile;

// One pass over the log's lines, from the first. `name`: the log's name on disk without
// ".LOG", as the suite's reader takes it. A line that does not read throws the
// records::FileFailure the suite's reader throws, naming the line in the whole file.
class LogLines {
 public:
  LogLines(const LogFile& file, std::string name);
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  ~LogLines();
  // False past the last line.
  bool next(LoggedPayment& payment);
  // Of the bytes read so far: two passes that read the same bytes have the same digest.
  std::uint64_t digest() const { return digest_; }

 private:
  class Window;
  bool readMore();
  bool nextWindow();

  const LogFile& file_;
  std::string name_;
  std::string pending_;  // bytes read and not yet in a window
  std::uintmax_t offset_ = 0;
  bool ended_ = false;  // the end of the file, or the code 26 that ends it, is in pending_
  int linesBefore_ = 0;  // lines of the windows before this one
  std::unique_ptr<Window> window_;
  std::uint64_t digest_ = 14695981039346656037ULL;
};

}  // namespace ktexport
