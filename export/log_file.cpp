#include "export/log_file.h"

#include <functional>
#include <string_view>
#include <utility>

#include "console/failure.h"
#include "console/files.h"
#include "platform/disk_files.h"
#include "records/loan_files.h"

namespace ktexport {
namespace {

using console::Failure;

constexpr std::size_t kReadSize = 64 * 1024;

bool blank(char c) { return c == ' ' || c == '\t'; }
bool lineEnd(char c) { return c == '\r' || c == '\n'; }

// A window's bytes as the one file of a directory, for the suite's log reader.
class WindowFiles final : public console::Files {
 public:
  explicit WindowFiles(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::filesystem::path& dir() const override { return dir_; }
  std::filesystem::path resolve(std::string_view name) const override { return name; }
  void checkWritable(std::string_view) const override { readOnly(); }
  bool exists(std::string_view) const override { return true; }
  std::string read(std::string_view) const override { return bytes_; }
  void replace(std::string_view, std::string_view) override { readOnly(); }
  void append(std::string_view, std::string_view) override { readOnly(); }
  void truncate(std::string_view, std::uintmax_t) override { readOnly(); }
  void remove(std::string_view) override { readOnly(); }
  void removeTempsOf(std::vector<std::string>, Leftovers) override { readOnly(); }
  std::vector<console::DirEntry> list(std::string_view) const override { return {}; }
  std::uintmax_t freeSpace() const override { return 0; }

 private:
  [[noreturn]] static void readOnly() { throw Failure(console::failure::kPermissionDenied); }
  std::filesystem::path dir_;
  std::string bytes_;
};

}  // namespace

class LogLines::Window {
 public:
  Window(std::string bytes, const std::string& name) : files_(std::move(bytes)), reader_(files_, name) {}
  records::PaymentLogReader& reader() { return reader_; }

 private:
  WindowFiles files_;
  records::PaymentLogReader reader_;
};

LogLines::LogLines(const LogFile& file, std::string name) : file_(file), name_(std::move(name)) {}

LogLines::~LogLines() = default;

// The next bytes up to the size the log had when it was opened, to the code 26 that ends it.
bool LogLines::readMore() {
  if (ended_) return false;
  const std::uintmax_t left = file_.size() - offset_;
  const std::size_t want = left < kReadSize ? static_cast<std::size_t>(left) : kReadSize;
  const std::size_t start = pending_.size();
  pending_.resize(start + want);
  // Cut shorter since: what is there is read.
  const std::size_t got = file_.readAt(offset_, pending_.data() + start, want);
  pending_.resize(start + got);
  offset_ += got;
  // Each pass reads the same pieces, so a hash a piece is enough, and much cheaper than one a byte.
  digest_ = (digest_ ^ std::hash<std::string_view>{}(std::string_view(pending_).substr(start))) *
            1099511628211ULL;
  const std::size_t eof = pending_.find('\x1a', start);
  if (eof != std::string::npos) pending_.resize(eof);
  ended_ = eof != std::string::npos || got < kReadSize;
  return true;
}

// A window ends after a line that holds more than blanks: the suite's reader takes blank lines
// at the end of what it is given for the end of the file, so blank lines go into a window only
// with a line after them, or at the end of the log.
bool LogLines::nextWindow() {
  for (;;) {
    std::size_t cut = ended_ ? pending_.size() : std::string::npos;
    // The last line in hand that holds more than blanks, and the line end after it.
    std::size_t last = pending_.find_last_of("\r\n");
    if (!ended_ && last != std::string::npos) {
      while (last > 0 && (blank(pending_[last - 1]) || lineEnd(pending_[last - 1]))) --last;
      const std::size_t end = last > 0 ? pending_.find_first_of("\r\n", last) : std::string::npos;
      if (end != std::string::npos && pending_[end] == '\n')
        cut = end + 1;
      else if (end != std::string::npos && end + 1 < pending_.size())  // CR, then LF or not
        cut = end + (pending_[end + 1] == '\n' ? 2 : 1);
    }
    if (cut != std::string::npos && cut > 0) {
      window_ = std::make_unique<Window>(pending_.substr(0, cut), name_);
      pending_.erase(0, cut);
      return true;
    }
    if (cut == 0 || !readMore()) return false;
  }
}

bool LogLines::next(LoggedPayment& payment) {
  while (!window_ || window_->reader().atEnd()) {
    if (window_) linesBefore_ += window_->reader().lineNumber() - 1;
    window_.reset();
    if (!nextWindow()) return false;
  }
  records::PaymentLogReader& reader = window_->reader();
  payment.line = linesBefore_ + reader.lineNumber();
  try {
    payment.record = reader.next();
  } catch (const records::FileFailure& f) {
    throw records::FileFailure(f.file(), linesBefore_ + f.line(), f.text());
  }
  return true;
}

}  // namespace ktexport
