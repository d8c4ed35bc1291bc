#include "print/output.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "print/pdf.h"

namespace print {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  throw PrintError("cannot " + what + " " + path + ": " + std::strerror(error));
}

std::string dirOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// All of bytes to fd, then to the disk; an errno on failure, 0 when done.
int writeAndSync(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

void syncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// The permissions of a new file: the umask's.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary file in dir with the bytes in it, synced; its path. `shown` names the target in
// a message; a file to be kept gets `mode`, a temporary one (mode 0) stays the owner's only.
std::string stageFile(const std::string& dir, const std::string& stem, std::string_view bytes,
                      const std::string& shown, mode_t mode, const std::string& suffix = "") {
  std::string name = dir + "/" + stem + ".XXXXXX" + suffix;
  std::vector<char> tmpl(name.begin(), name.end());
  tmpl.push_back('\0');
  const int fd = ::mkostemps(tmpl.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) fail("write", shown, errno);
  const std::string tmp(tmpl.data());
  if (mode != 0) ::fchmod(fd, mode);
  const int error = writeAndSync(fd, bytes);
  const int closed = ::close(fd) == 0 ? 0 : errno;
  if (error != 0 || closed != 0) {
    ::unlink(tmp.c_str());
    fail("write", shown, error != 0 ? error : closed);
  }
  return tmp;
}

// Renames from to to unless to exists; false when it does.
bool renameNew(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) fail("write", to, errno);
  // A file system without the exclusive rename: a link cannot replace a file either.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    fail("write", to, errno);
  }
  ::unlink(from.c_str());
  return true;
}

// The file that path names once its symbolic links are followed, and whether it exists (st is
// its status then). A link is written through, so that the file it names gets the bytes.
std::string followLinks(const std::string& path, struct stat& st, bool& exists) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT) fail("write", path, errno);
      exists = false;
      return at;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      return at;
    }
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(at.c_str(), buf.data(), buf.size());
    if (n < 0) fail("write", path, errno);
    if (static_cast<std::size_t>(n) >= buf.size()) fail("write", path, ENAMETOOLONG);
    const std::string target(buf.data(), static_cast<std::size_t>(n));
    if (target.empty()) fail("write", path, ENOENT);
    const std::string dir = dirOf(at);
    at = target[0] == '/' ? target : (dir == "/" ? "" : dir) + "/" + target;
  }
  fail("write", path, ELOOP);
}

}  // namespace

void writeFileWhole(const std::string& path, std::string_view bytes) {
  struct stat st {};
  bool exists = false;
  const std::string file = followLinks(path, st, exists);
  if (exists && S_ISDIR(st.st_mode)) fail("write", path, EISDIR);
  // A FIFO or a device would be replaced by a plain file, never written: it stays as it is.
  if (exists && !S_ISREG(st.st_mode)) throw PrintError("cannot write " + path + ": Not a regular file");
  const std::string dir = dirOf(file);
  // A file replaced keeps its permissions.
  const mode_t mode = exists ? (st.st_mode & 07777) : newFileMode();
  const std::string tmp = stageFile(dir, "." + baseOf(file), bytes, path, mode);
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(tmp.c_str());
    fail("write", path, error);
  }
  syncDirectory(dir);
}

std::string writeDatedFile(const std::string& dir, std::string_view bytes, std::time_t when,
                           std::string_view ext) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    if (errno != ENOENT || (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST))
      fail("write into", dir, errno);
  } else if (!S_ISDIR(st.st_mode)) {
    fail("write into", dir, ENOTDIR);
  }
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string prefix = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + "ktprint-" + stamp + "-";
  const std::string tmp = stageFile(dir, ".ktprint", bytes, dir, newFileMode());
  for (unsigned n = 1; n < 100000; ++n) {
    const std::string path = prefix + std::to_string(n) + "." + std::string(ext);
    try {
      if (renameNew(tmp, path)) {
        syncDirectory(dir);
        return path;
      }
    } catch (...) {
      ::unlink(tmp.c_str());
      throw;
    }
  }
  ::unlink(tmp.c_str());
  fail("write into", dir, EEXIST);
}

std::string writeTemporaryFile(std::string_view bytes, std::string_view suffix) {
  const char* env = std::getenv("TMPDIR");
  const std::string dir = env != nullptr && *env != '\0' ? env : "/tmp";
  return stageFile(dir, "ktprint", bytes, "a temporary file in " + dir, 0, std::string(suffix));
}

std::string expandHome(const std::string& path) {
  if (path != "~" && path.rfind("~/", 0) != 0) return path;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return path;
  return std::string(home) + path.substr(1);
}

}  // namespace print
