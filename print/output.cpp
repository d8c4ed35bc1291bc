#include "print/output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/system_io.h"
#include "print/pdf.h"

namespace print {

namespace {

namespace fs = std::filesystem;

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

// A temporary file in dir with the bytes in it, synced; its path. `shown` names the target in
// a message; `mode` as platform::WholeFile takes it.
std::string stageFile(const std::string& dir, const std::string& stem, const ByteFiller& fill,
                      const std::string& shown, std::optional<mode_t> mode, const std::string& suffix = "") {
  fs::path tmp;
  const platform::WholeFile how{stem + ".", suffix, 6, mode, true};
  if (const platform::FileError e = platform::stageFile(dir, fill, how, tmp)) fail("write", shown, e.error);
  return tmp.string();
}

// The file that path names once its symbolic links are followed, and its status (not_found
// when it does not exist). A link is written through, so that the file it names gets the bytes.
std::string followLinks(const std::string& path, fs::file_status& st) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    st = fs::symlink_status(at, ec);
    if (ec && ec.value() != ENOENT) fail("write", path, ec.value());
    if (ec || st.type() != fs::file_type::symlink) return at;
    const std::string target = fs::read_symlink(at, ec).string();
    if (ec) fail("write", path, ec.value());
    if (target.empty()) fail("write", path, ENOENT);
    const std::string dir = dirOf(at);
    at = target[0] == '/' ? target : (dir == "/" ? "" : dir) + "/" + target;
  }
  fail("write", path, ELOOP);
}

}  // namespace

void writeFileWhole(const std::string& path, const ByteFiller& fill) {
  fs::file_status st;
  const std::string file = followLinks(path, st);
  const bool exists = st.type() != fs::file_type::not_found;
  if (st.type() == fs::file_type::directory) fail("write", path, EISDIR);
  // A FIFO or a device would be replaced by a plain file, never written: it stays as it is.
  if (exists && st.type() != fs::file_type::regular) throw PrintError("cannot write " + path + ": Not a regular file");
  // A file replaced keeps its permissions; a new one gets the umask's.
  std::optional<mode_t> mode;
  if (exists) mode = static_cast<mode_t>(st.permissions() & fs::perms::mask);
  const platform::WholeFile how{"." + baseOf(file) + ".", "", 6, mode, true};
  // The directory's sync is best effort: the file is in place by then.
  const platform::FileError e = platform::replaceFileWhole(file, fill, how);
  if (e && e.step != platform::FileError::Step::SyncDirectory) fail("write", path, e.error);
}

std::string writeDatedFile(const std::string& dir, const ByteFiller& fill, std::time_t when,
                           std::string_view ext) {
  std::error_code ec;
  const fs::file_status st = fs::status(dir, ec);
  bool madeDir = false;
  if (ec) {
    std::error_code made;
    if (ec.value() != ENOENT) fail("write into", dir, ec.value());
    madeDir = fs::create_directory(dir, made);
    if (!madeDir && made && made.value() != EEXIST) fail("write into", dir, made.value());
  } else if (st.type() != fs::file_type::directory) {
    fail("write into", dir, ENOTDIR);
  }
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string prefix = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + "ktprint-" + stamp + "-";
  std::string tmp;
  try {
    tmp = stageFile(dir, ".ktprint", fill, dir, std::nullopt);
  } catch (...) {
    // A stream refused or with nothing to print leaves no directory made for it either.
    if (madeDir) fs::remove(dir, ec);
    throw;
  }
  for (unsigned n = 1; n < 100000; ++n) {
    const std::string path = prefix + std::to_string(n) + "." + std::string(ext);
    const int err = platform::renameNoReplace(tmp, path);
    if (err == 0) {
      platform::syncDirectory(dir);
      return path;
    }
    if (err != EEXIST) {
      fs::remove(tmp, ec);
      fail("write", path, err);
    }
  }
  fs::remove(tmp, ec);
  fail("write into", dir, EEXIST);
}

std::string writeTemporaryFile(const ByteFiller& fill, std::string_view suffix) {
  const char* env = std::getenv("TMPDIR");
  const std::string dir = env != nullptr && *env != '\0' ? env : "/tmp";
  // Only its owner reads it.
  return stageFile(dir, "ktprint", fill, "a temporary file in " + dir, 0600, std::string(suffix));
}

std::string expandHome(const std::string& path) {
  if (path != "~" && path.rfind("~/", 0) != 0) return path;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return path;
  return std::string(home) + path.substr(1);
}

}  // namespace print
