#pragma once
// The data directory as the programs see it: names resolved ignoring case, atomic replace,
// append, delete, listing. An interface: the disk behind it is the platform's, and tests put a
// double in its place.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"

namespace console {

struct DirEntry {
  std::string name;  // as on disk
  bool directory = false;
};

// Every failure throws console::Failure with the failure's text.
class Files {
 public:
  virtual ~Files() = default;

  virtual const std::filesystem::path& dir() const = 0;

  // "Bad file name" for a name that would leave the directory: '/', '\\', a control
  // character, "." or "..", or empty.
  static void checkName(std::string_view name);
  static bool validName(std::string_view name);

  // The path of the file matching the name ignoring case, or dir/name as spelled when none.
  virtual std::filesystem::path resolve(std::string_view name) const = 0;
  // Throws when `name` is there and may not be written by replace, append or truncate: a
  // symbolic link, a hard-linked or write-protected file ("Permission denied"), a device.
  // A missing file passes. Data files are regular files only.
  virtual void checkWritable(std::string_view name) const = 0;
  virtual bool exists(std::string_view name) const = 0;
  // Whole content; "File not found" when missing.
  virtual std::string read(std::string_view name) const = 0;
  // Create or replace: temporary file in the same directory, fsync, rename.
  virtual void replace(std::string_view name, std::string_view bytes) = 0;
  // The same without the fsyncs, for a file nothing needs after a crash: readers still see the
  // old content or the new, never a torn one.
  virtual void replaceUnsynced(std::string_view name, std::string_view bytes) { replace(name, bytes); }
  // Created if missing; one write of all bytes, then fsync. On a failure of either the file is
  // cut back to its old end.
  virtual void append(std::string_view name, std::string_view bytes) = 0;
  // Cuts a file back to `size` bytes and syncs it (a log line taken back); "File not found"
  // when missing.
  virtual void truncate(std::string_view name, std::uintmax_t size) = 0;
  // "File not found" when missing.
  virtual void remove(std::string_view name) = 0;
  // Removes the temporary files replaces of these names left behind when they were cut off
  // (a temporary file's name carries the name it was to replace, lower case). Any: for a
  // caller that alone writes the names; Settled: only those older than any write going on
  // could be. It may go on beside the program until the program next changes a file or asks
  // for a key; one that cannot go is left for another time.
  enum class Leftovers { Any, Settled };
  virtual void removeTempsOf(std::vector<std::string> names, Leftovers which = Leftovers::Any) = 0;
  // Entries matching a pattern such as "*.log" ignoring case, in directory order.
  virtual std::vector<DirEntry> list(std::string_view pattern) const = 0;
  // Starts reading the directory for the next list(pattern), so a screen can be drawn while
  // the entries come, where the system tells of every change of the directory's names. The
  // listing serves as long as it tells of no change to a name the pattern matches; otherwise,
  // and where nothing is told, the directory is read when the listing is asked for.
  virtual void listAhead(std::string_view /*pattern*/) {}
  // The same, started once the screen is shown and the program waits for a key.
  virtual void listWhenShown(std::string_view /*pattern*/) {}
  // The console, when it asks for a key: work beside the program ends first (a listing kept
  // good by the system's word stays), ...
  virtual void finishAhead() {}
  // ... and once the screen is shown, what was to be read while it waits starts.
  virtual void shown() {}
  virtual std::uintmax_t freeSpace() const = 0;

  // Names of the temporary files of replace start with this; listings leave them out.
  static constexpr std::string_view kTempPrefix = ".kt-tmp-";
};

// Matches a DOS-style pattern ('*' and '?') against a name, ignoring case.
bool matchPattern(std::string_view pattern, std::string_view name);

}  // namespace console
