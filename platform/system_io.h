#pragma once
// The system jobs every program does alike: all bytes to a descriptor, a file replaced whole
// (a temporary file beside it, synced, renamed into place, the directory synced), a program
// run with its error output caught. Errors come back as errno values; each caller words them.
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

// The calls the helpers make, one virtual each, so DiskFiles can send them through its test
// hooks. Each returns what the system call does (-1 with errno set on failure).
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual int open(const std::filesystem::path& path, int flags, mode_t mode) const;
  virtual ssize_t write(int fd, const char* data, std::size_t n) const;
  virtual int fsync(int fd) const;
  virtual int close(int fd) const;
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) const;
  virtual int unlink(const std::filesystem::path& path) const;
};

// The machine's own calls.
const SystemCalls& systemCalls();

inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// Writes all of `bytes`, again after a short write or EINTR. 0 when done, else the errno of
// the write that failed; a write that takes nothing is `stuck`. On EAGAIN, `whenFull` (given
// the bytes still to go) waits for room and says whether to go on; without it, or when it
// says no, the answer is EAGAIN.
int writeAll(int fd, std::string_view bytes, const SystemCalls& calls = systemCalls(),
             int stuck = EIO, const std::function<bool(std::size_t left)>& whenFull = {});

// How a whole file is written.
struct WholeFile {
  std::string tempPrefix;                 // the temporary file: prefix, random letters, suffix
  std::string tempSuffix;
  int randomLetters = 6;
  std::optional<mode_t> mode;             // none: 0666 less the umask, as any new file
  bool sync = true;                       // fsync the file, and the directory after a rename
};

// Where writing a whole file failed, and why (error 0: it did not).
struct FileError {
  enum class Step { None, Create, Write, Sync, Close, Rename, SyncDirectory };
  Step step = Step::None;
  int error = 0;
  explicit operator bool() const { return error != 0; }
};

// A new file in `dir` holding `bytes` (synced as `how` says); its path in `temp`. Nothing is
// left behind on failure.
FileError stageFile(const std::filesystem::path& dir, std::string_view bytes, const WholeFile& how,
                    std::filesystem::path& temp, const SystemCalls& calls = systemCalls());

// The same with the bytes made as they are written: `fill` hands them to its writer piece by
// piece. A write failure makes the writer drop the rest; an exception from `fill` removes the
// file and goes on.
using ByteWriter = std::function<void(std::string_view)>;
using ByteFiller = std::function<void(const ByteWriter&)>;
FileError stageFile(const std::filesystem::path& dir, const ByteFiller& fill, const WholeFile& how,
                    std::filesystem::path& temp, const SystemCalls& calls = systemCalls());

// A file written in parts: a new file in `dir` open for writing (mode as `how` says), its path
// in `temp`; -1 with errno, and nothing left, when it cannot be made. `putInPlace` ends it:
// synced as `how` says, closed and renamed over `target`, the directory synced; on a failure
// before the rename the temporary file is removed.
int openStaged(const std::filesystem::path& dir, const WholeFile& how, std::filesystem::path& temp,
               const SystemCalls& calls = systemCalls());
FileError putInPlace(int fd, const std::filesystem::path& temp, const std::filesystem::path& target,
                     const WholeFile& how, const SystemCalls& calls = systemCalls());

// `bytes` staged beside `target`, then renamed over it: a crash or failure at any step leaves
// the old file or the new one, never a torn one. A failed fsync is never tried again (a second
// call can report success for lost data). A SyncDirectory failure comes after the new file is
// in place.
FileError replaceFileWhole(const std::filesystem::path& target, std::string_view bytes,
                           const WholeFile& how, const SystemCalls& calls = systemCalls());
FileError replaceFileWhole(const std::filesystem::path& target, const ByteFiller& fill,
                           const WholeFile& how, const SystemCalls& calls = systemCalls());

// fsync of a directory, so that a new or renamed entry in it lasts; 0 also on file systems
// that cannot sync a directory (EINVAL, ENOTSUP).
int syncDirectory(const std::filesystem::path& dir, const SystemCalls& calls = systemCalls());

// Renames unless `to` exists: 0, EEXIST when it does, or another errno.
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The whole content of a descriptor, or of a file (opened for reading); nullopt with errno.
std::optional<std::string> readAll(int fd);
std::optional<std::string> readFile(const std::filesystem::path& path);
// The same a piece at a time, each handed to `take` as it is read: 0 at the end, else an errno.
int readEach(int fd, const std::function<void(std::string_view)>& take);
int readFileEach(const std::filesystem::path& path, const std::function<void(std::string_view)>& take);
inline constexpr int kStandardInput = 0;

// A program run without a shell (found on PATH), SIGPIPE at its default, its standard error
// caught and its standard output ours.
struct ProgramRun {
  int startError = 0;      // an errno when it could not be started
  bool exited = false;     // ended by exit (else by a signal)
  int status = 0;          // the exit status, or the signal
  std::string errorOutput;
};
ProgramRun runCatchingErrors(const std::vector<std::string>& args);

// A closed reader of standard output becomes a write error, never the end of the program.
void ignoreBrokenPipe();

// `line` added at the end of `path` (made when missing) in one write, so that the lines of
// programs side by side do not mix: 0 or an errno.
int appendLine(const std::filesystem::path& path, std::string_view line);

bool isTerminal(int fd);

// Freed memory up to `bytes` stays with the process instead of going back to the system at
// once: for a loop that takes and frees the same large blocks over and over.
void keepFreedMemory(std::size_t bytes);

}  // namespace platform
