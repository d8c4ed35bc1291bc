#pragma once
// The data directory on disk, behind the console's file interface.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "console/failure.h"
#include "console/files.h"

namespace platform {

class ReadPace;  // how a read of the directory beside the program lets changes in

class DiskFiles : public console::Files {
 public:
  explicit DiskFiles(std::filesystem::path dir = ".");
  ~DiskFiles() override;  // waits for what goes on beside the program
  DiskFiles(const DiskFiles&) = delete;
  DiskFiles& operator=(const DiskFiles&) = delete;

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
  void removeTempsOf(std::vector<std::string> names, Leftovers which = Leftovers::Any) override;
  std::vector<console::DirEntry> list(std::string_view pattern) const override;
  void listAhead(std::string_view pattern) override;
  void finishAhead() override;

  // Reads the listing once the screen is shown and the program waits for a key.
  void listWhenShown(std::string_view pattern) override;
  void shown() override;

  // What the program started in this one's place takes over: the descriptor that watches the
  // directory's names (left open for it) and the listing read under it, while still good.
  struct Listing {
    std::string pattern;
    std::vector<console::DirEntry> entries;
  };
  struct HandedOver {
    int watch = -1;
    std::optional<Listing> listing;
  };
  std::optional<HandedOver> handOver() const;  // the watch stays this program's until exec
  void takeOver(HandedOver from);
  std::uintmax_t freeSpace() const override;

  // A file of the directory written in parts and put in place whole as replace puts it.
  // Nothing is touched before the first bytes: they check the name as replace does and make
  // the temporary file, and the ending signals are held from then until the file is in place
  // or gone. Failures throw as replace's do.
  class Replacement {
   public:
    // `sync`: the file and the directory synced before the replace counts as done.
    Replacement(const DiskFiles& files, std::string name, bool sync = true);
    ~Replacement();  // abandons
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    void write(std::string_view bytes);
    void finish();  // in place; an empty file when nothing was written
    void abandon() noexcept;  // no temporary file left, an old file as it was

   private:
    struct Staged;
    void start();
    const DiskFiles& files_;
    std::string name_;
    std::unique_ptr<Staged> staged_;
    bool sync_ = true;
    bool done_ = false;
  };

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
  struct Ahead;  // one read of the directory on a thread of its own
  void writeAll(int fd, std::string_view bytes) const;
  void syncDir() const;
  void beforeChange(std::string_view name) const;
  ReadPace* readerPace() const;  // of a listing read ahead, if one goes on
  std::filesystem::path dir_;
  int watch() const;
  void readWatch() const;
  bool listingGood() const;
  mutable int watch_ = -1;  // the directory's names watched, once asked for
  mutable bool watchTried_ = false;
  mutable bool watchBroken_ = false;
  mutable std::unique_ptr<Ahead> ahead_;  // a listing
  mutable std::unique_ptr<Ahead> sweep_;  // temporaries being removed
  mutable std::string pending_;           // a listing to read once the screen is shown
};

// The one way an OS error becomes a failure of the system. `missing` is the text for ENOENT:
// "File not found" where the file itself must exist, "Path not found" where only the directory
// can be missing (creating a file, renaming into place, listing).
// `name` in `dir` under the spelling on disk, matched ignoring case; dir/name when none is.
std::filesystem::path findIgnoringCase(const std::filesystem::path& dir, std::string_view name);
// The spellings of `name` that differ only in the case of ASCII letters, the name as given
// first, then all upper case, all lower case and the others; none when there are too many to
// look at one by one. Of several files matching a name ignoring case, the first of these is
// the one found.
std::vector<std::string> caseSpellings(std::string_view name);

// A file opened once for reading in parts, at given places, so a file of any length is read
// without being held whole. Only a regular file opens, as read has it.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  explicit ReadOnlyFile(const std::filesystem::path& path);  // throws a console::Failure
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  std::uintmax_t size() const { return size_; }  // when opened
  // Up to `n` bytes from `offset`, fewer only where the file ends; throws a console::Failure.
  std::size_t readAt(std::uintmax_t offset, char* into, std::size_t n) const;

 private:
  int fd_ = -1;
  std::uintmax_t size_ = 0;
};

console::Failure osFailure(int err, const char* missing = console::failure::kFileNotFound);

}  // namespace platform
