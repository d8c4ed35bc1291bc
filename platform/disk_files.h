#pragma once
// The data directory on disk, behind the console's file interface.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "console/failure.h"
#include "console/files.h"

namespace platform {

class DiskFiles : public console::Files {
 public:
  explicit DiskFiles(std::filesystem::path dir = ".");

  const std::filesystem::path& dir() const override { return dir_; }
  std::filesystem::path resolve(std::string_view name) const override;
  void checkWritable(std::string_view name) const override;
  bool exists(std::string_view name) const override;
  std::string read(std::string_view name) const override;
  void replace(std::string_view name, std::string_view bytes) override;
  void replaceUnsynced(std::string_view name, std::string_view bytes) override;
  void append(std::string_view name, std::string_view bytes) override;
  void truncate(std::string_view name, std::uintmax_t size) override;
  void remove(std::string_view name) override;
  void removeTempsOf(std::string_view name) override;
  std::vector<console::DirEntry> list(std::string_view pattern) const override;
  std::uintmax_t freeSpace() const override;

 protected:
  // The OS calls that move data, one virtual each, so a test can make one fail the way a disk
  // does (return -1 with errno set) and check what is left behind.
  virtual int osOpen(const std::filesystem::path& path, int flags, mode_t mode) const;
  virtual ssize_t osRead(int fd, char* buf, std::size_t n) const;
  virtual ssize_t osWrite(int fd, const char* data, std::size_t n) const;
  virtual int osFsync(int fd) const;
  virtual int osClose(int fd) const;
  virtual int osRename(const std::filesystem::path& from, const std::filesystem::path& to) const;
  virtual int osUnlink(const std::filesystem::path& path) const;

 private:
  class Calls;  // the system jobs' calls, through the hooks above
  void writeAll(int fd, std::string_view bytes) const;
  void replaceWhole(std::string_view name, std::string_view bytes, bool sync);
  void syncDir() const;
  std::filesystem::path dir_;
};

// The one way an OS error becomes a failure of the system. `missing` is the text for ENOENT:
// "File not found" where the file itself must exist, "Path not found" where only the directory
// can be missing (creating a file, renaming into place, listing).
// `name` in `dir` under the spelling on disk, matched ignoring case; dir/name when none is.
std::filesystem::path findIgnoringCase(const std::filesystem::path& dir, std::string_view name);

console::Failure osFailure(int err, const char* missing = console::failure::kFileNotFound);

}  // namespace platform
