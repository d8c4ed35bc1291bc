/*
 * Turns a screen into plain text and puts text on disk. screenDump writes a header line, then
 * every row's characters as UTF-8, then every row's attributes in hex. writeDumpFile fills a
 * temporary file and renames it over the path, so a reader opening the path finds the old content
 * or the new, not a half-written one.
 */
#include "console/dump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"

namespace console {

std::string screenDump(const Screen& screen, std::string_view program, std::uint64_t keys) {
  std::string out = "KTSCREEN 1 program=";
  out.append(program);
  out += " keys=" + std::to_string(keys);
  // A pending wrap (column 81) shows the cursor where it stands, in column 80.
  out += " cursor=" + std::to_string(screen.row()) + "," +
         std::to_string(std::min(screen.col(), Screen::kCols));
  out += screen.cursorVisible() ? " shown" : " hidden";
  out += " border=" + std::to_string(screen.border()) + "\n";
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) out += cp437ToUtf8(screen.cell(r, c).code);
    out += '\n';
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      const std::uint8_t a = screen.cell(r, c).attr;
      // High four bits first: attribute 0x4e gives "4e", two digits per cell.
      out += kDigits[a >> 4];
      out += kDigits[a & 15];
    }
    out += '\n';
  }
  return out;
}

bool writeDumpFile(const std::string& path, const std::string& text) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // The temporary sits beside its target because rename cannot cross file systems: "out/a.txt"
  // gives "out/.a.txt.XXXXXX".
  std::string pattern = dir + (slash == std::string::npos ? "/." : ".") + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // mkostemp creates the file readable by its owner only; fchmod ignores the umask.
  bool ok = ::fchmod(fd, 0644) == 0;
  const char* p = text.data();
  std::size_t left = text.size();
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    // A write may take only part of the bytes; the loop resumes after them.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // close comes first in the condition so the descriptor is released even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(name.data(), path.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

}  // namespace console
