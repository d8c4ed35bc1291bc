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

// A temporary file in dir with the bytes in it, synced; its path. `shown` names the target in
// a message; a file to be kept gets the permissions of a new file (the umask's), a temporary
// one stays the owner's only.
std::string stageFile(const std::string& dir, const std::string& stem, std::string_view bytes,
                      const std::string& shown, bool kept, const std::string& suffix = "") {
  std::string name = dir + "/" + stem + ".XXXXXX" + suffix;
  std::vector<char> tmpl(name.begin(), name.end());
  tmpl.push_back('\0');
  const int fd = ::mkostemps(tmpl.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) fail("write", shown, errno);
  const std::string tmp(tmpl.data());
  if (kept) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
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

}  // namespace

void writeFileWhole(const std::string& path, std::string_view bytes) {
  const std::string dir = dirOf(path);
  const std::string tmp = stageFile(dir, "." + baseOf(path), bytes, path, true);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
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
  const std::string tmp = stageFile(dir, ".ktprint", bytes, dir, true);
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
  return stageFile(dir, "ktprint", bytes, "a temporary file in " + dir, false, std::string(suffix));
}

std::string expandHome(const std::string& path) {
  if (path != "~" && path.rfind("~/", 0) != 0) return path;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return path;
  return std::string(home) + path.substr(1);
}

}  // namespace print
