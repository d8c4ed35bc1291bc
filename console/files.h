#pragma once
// The data directory: names resolved ignoring case, atomic replace, append, delete, listing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "console/failure.h"

namespace console {

struct DirEntry {
  std::string name;  // as on disk
  bool directory = false;
};

// Every failure throws console::Failure with the failure's text. Virtual so that tests can
// put a double in place of the disk.
class Files {
 public:
  explicit Files(std::filesystem::path dir = ".");
  virtual ~Files() = default;

  const std::filesystem::path& dir() const { return dir_; }

  // "Bad file name" for a name that would leave the directory: '/', '\\', a control
  // character, "." or "..", or empty.
  static void checkName(std::string_view name);
  static bool validName(std::string_view name);

  // The path of the file matching the name ignoring case, or dir/name as spelled when none.
  virtual std::filesystem::path resolve(std::string_view name) const;
  virtual bool exists(std::string_view name) const;
  // Whole content; "File not found" when missing.
  virtual std::string read(std::string_view name) const;
  // Create or replace: temporary file in the same directory, fsync, rename.
  virtual void replace(std::string_view name, std::string_view bytes);
  // Created if missing; one write of all bytes, then fsync. On a failure of either the file is
  // cut back to its old end.
  virtual void append(std::string_view name, std::string_view bytes);
  // Cuts a file back to `size` bytes and syncs it (a log line taken back); "File not found"
  // when missing.
  virtual void truncate(std::string_view name, std::uintmax_t size);
  // "File not found" when missing.
  virtual void remove(std::string_view name);
  // Removes the temporary files a replace of `name` left behind when it was cut off (the
  // temporary file's name carries the name it was to replace, lower case). Only for a caller
  // that alone writes `name`; the first failure is thrown once every one was tried.
  virtual void removeTempsOf(std::string_view name);
  // Entries matching a pattern such as "*.log" ignoring case, in directory order.
  virtual std::vector<DirEntry> list(std::string_view pattern) const;
  virtual std::uintmax_t freeSpace() const;

  // Names of the temporary files of replace start with this; listings leave them out.
  static constexpr std::string_view kTempPrefix = ".kt-tmp-";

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
  int createTemp(const std::filesystem::path& target, std::filesystem::path& tempPath) const;
  void writeAll(int fd, std::string_view bytes) const;
  void syncDir() const;
  std::filesystem::path dir_;
};

// The one way an OS error becomes a failure of the system. `missing` is the text for ENOENT:
// "File not found" where the file itself must exist, "Path not found" where only the directory
// can be missing (creating a file, renaming into place, listing).
Failure osFailure(int err, const char* missing = failure::kFileNotFound);

// Matches a DOS-style pattern ('*' and '?') against a name, ignoring case.
bool matchPattern(std::string_view pattern, std::string_view name);

}  // namespace console
