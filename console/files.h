#pragma once
// The data directory: names resolved ignoring case, atomic replace, append, delete, listing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
  // Created if missing; one write of all bytes, then fsync.
  virtual void append(std::string_view name, std::string_view bytes);
  // "File not found" when missing.
  virtual void remove(std::string_view name);
  // Entries matching a pattern such as "*.log" ignoring case, in directory order.
  virtual std::vector<DirEntry> list(std::string_view pattern) const;
  virtual std::uintmax_t freeSpace() const;

 private:
  std::filesystem::path dir_;
};

// Matches a DOS-style pattern ('*' and '?') against a name, ignoring case.
bool matchPattern(std::string_view pattern, std::string_view name);

}  // namespace console
