#include "export/output.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/ascii.h"
#include "console/failure.h"
#include "export/export_error.h"
#include "platform/disk_files.h"
#include "platform/ending_signals.h"
#include "platform/system_io.h"

namespace ktexport {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

void StandardOutput::write(std::string_view bytes) {
  block_ += bytes;
  if (block_.size() >= kBlock) flush();
}

void StandardOutput::flush() {
  const int err = platform::writeAll(platform::kStandardOutput, block_);
  block_.clear();
  if (err != 0) throw dataError(std::string("standard output: ") + std::strerror(err));
}

// A signal that ends the program meanwhile does so once the file is in place or gone, not
// with the temporary file left behind.
struct FileOutput::Open {
  platform::EndingSignalsHeld held;
  fs::path target, temp;
  int fd = -1;
};

FileOutput::FileOutput(const std::string& file) : file_(file) {}

void FileOutput::start() {
  started_ = true;
  open_ = std::make_unique<Open>();
  const fs::path path(file_);
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  try {
    open_->target = platform::DiskFiles(dir).resolve(path.filename().string());
  } catch (const console::Failure& f) {
    abandon();
    throw dataError("cannot write " + file_ + ": " + f.text());
  }
  struct stat st {};
  const bool existed = ::stat(open_->target.c_str(), &st) == 0;
  // Only a data file is replaced, never a FIFO, device or directory of that name.
  if (existed && !S_ISREG(st.st_mode)) {
    abandon();
    throw dataError("cannot write " + file_ + ": " +
                    (S_ISDIR(st.st_mode) ? console::failure::kPermissionDenied
                                         : console::failure::kDeviceFault));
  }
  // Named after the target as the suite names its own, so that one left by a crash can be
  // found; an existing file keeps its permissions.
  platform::WholeFile how{std::string(console::Files::kTempPrefix), "", 8, std::nullopt, false};
  for (char c : open_->target.filename().string().substr(0, 64))
    how.tempPrefix += console::asciiLower(c);
  how.tempPrefix += "-";
  if (existed) how.mode = st.st_mode & 07777;
  if (const platform::FileError e = platform::stageFile(dir, "", how, open_->temp)) {
    open_->temp.clear();  // none was made, or it is gone already
    abandon();
    failed(e.error, console::failure::kPathNotFound);
  }
  open_->fd = ::open(open_->temp.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (open_->fd < 0) {
    const int err = errno;
    abandon();
    failed(err, console::failure::kPathNotFound);
  }
}

FileOutput::~FileOutput() { abandon(); }

void FileOutput::failed(int err, const char* missing) {
  throw dataError("cannot write " + file_ + ": " + platform::osFailure(err, missing).text());
}

void FileOutput::write(std::string_view bytes) {
  block_ += bytes;
  if (block_.size() >= kBlock) flush();
}

void FileOutput::flush() {
  if (!started_) start();
  if (!open_) return;
  const int err = platform::writeAll(open_->fd, block_, platform::systemCalls(), ENOSPC);
  block_.clear();
  if (err != 0) {
    abandon();
    failed(err, console::failure::kFileNotFound);
  }
}

void FileOutput::finish() {
  flush();
  if (!open_) return;
  Open& o = *open_;
  int err = ::fsync(o.fd) != 0 ? errno : 0;
  if (::close(o.fd) != 0 && err == 0) err = errno;
  o.fd = -1;
  const char* missing = console::failure::kFileNotFound;
  if (err == 0 && ::rename(o.temp.c_str(), o.target.c_str()) != 0)
    err = errno, missing = console::failure::kPathNotFound;
  if (err != 0) {
    abandon();
    failed(err, missing);
  }
  o.temp.clear();
  err = platform::syncDirectory(o.target.has_parent_path() ? o.target.parent_path() : fs::path("."));
  open_.reset();
  if (err != 0) failed(err, console::failure::kPathNotFound);
}

void FileOutput::abandon() {
  block_.clear();
  if (!open_) return;
  if (open_->fd >= 0) ::close(open_->fd);
  if (!open_->temp.empty()) ::unlink(open_->temp.c_str());
  open_.reset();
}

}  // namespace ktexport
