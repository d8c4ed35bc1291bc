#pragma once
// End-to-end harness: a real binary in a detached tmux pane of 80x25, keys sent with send-keys,
// synchronisation on the screen dump's key count, and the pane read back with capture-pane.
//
// Every session has its own tmux server (a socket in its own temporary directory), so tests
// never share a server and may run in parallel.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace e2e {

// ---- processes ---------------------------------------------------------------------------

struct CommandResult {
  int status = -1;  // exit status, or -1 when it could not run or was killed
  std::string out;  // standard output
};

// Runs argv without a shell; standard error is dropped; output is kept when `capture`.
inline CommandResult runCommand(const std::vector<std::string>& argv, bool capture = true) {
  CommandResult result;
  int fds[2] = {-1, -1};
  if (capture && ::pipe2(fds, O_CLOEXEC) != 0) return result;
  const pid_t pid = ::fork();
  if (pid < 0) {
    if (capture) ::close(fds[0]), ::close(fds[1]);
    return result;
  }
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(capture ? fds[1] : null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  if (capture) {
    ::close(fds[1]);
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      result.out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline bool tmuxAvailable() {
  return runCommand({"tmux", "-V"}).status == 0;
}

// A built binary of this tree (tools and programs).
inline std::string binPath(std::string_view name) {
  return std::string(KT_BIN_DIR) + "/" + std::string(name);
}

// One word for sh, whatever it contains.
inline std::string shellQuote(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// Children of a process (from /proc), e.g. the program a pane's shell started.
inline std::vector<int> childrenOf(int pid) {
  std::vector<int> out;
  if (DIR* d = ::opendir("/proc")) {
    while (const dirent* e = ::readdir(d)) {
      const int child = std::atoi(e->d_name);
      if (child <= 0) continue;
      std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      const std::size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 1));
      std::string state;
      int ppid = 0;
      rest >> state >> ppid;
      if (ppid == pid) out.push_back(child);
    }
    ::closedir(d);
  }
  return out;
}

// ---- the screen dump ---------------------------------------------------------------------

struct ScreenDump {
  std::string program;
  std::uint64_t keys = 0;
  int row = 0, col = 0;
  bool cursorShown = false;
  int border = 0;
  std::array<std::array<std::string, 80>, 25> glyphs;  // UTF-8, one glyph per cell
  std::array<std::array<std::uint8_t, 80>, 25> attrs{};

  // Row r (1-25) from column c, len cells, as UTF-8.
  std::string text(int r, int c = 1, int len = 80) const {
    std::string out;
    for (int i = c; i < c + len && i <= 80; ++i) out += glyphs[r - 1][i - 1];
    return out;
  }
  std::uint8_t attr(int r, int c) const { return attrs[r - 1][c - 1]; }
  // A dump was read (a failed wait gives an empty one).
  explicit operator bool() const { return !program.empty(); }
};

// The UTF-8 characters of a text, one string each.
inline std::vector<std::string> splitGlyphs(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Parses a KTSCREEN 1 dump; nothing when it is not one exactly.
inline std::optional<ScreenDump> parseDump(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;  // every line ends in LF
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() != 51) return std::nullopt;
  ScreenDump d;
  std::istringstream header{std::string(lines[0])};
  std::string magic, version, program, keys, cursor, shown, border;
  header >> magic >> version >> program >> keys >> cursor >> shown >> border;
  std::string extra;
  if (magic != "KTSCREEN" || version != "1" || header >> extra) return std::nullopt;
  if (program.rfind("program=", 0) != 0 || keys.rfind("keys=", 0) != 0 ||
      cursor.rfind("cursor=", 0) != 0 || border.rfind("border=", 0) != 0 ||
      (shown != "shown" && shown != "hidden"))
    return std::nullopt;
  d.program = program.substr(8);
  d.keys = std::strtoull(keys.c_str() + 5, nullptr, 10);
  if (std::sscanf(cursor.c_str() + 7, "%d,%d", &d.row, &d.col) != 2) return std::nullopt;
  d.cursorShown = shown == "shown";
  d.border = std::atoi(border.c_str() + 7);
  for (int r = 0; r < 25; ++r) {
    const auto glyphs = splitGlyphs(lines[static_cast<std::size_t>(1 + r)]);
    if (glyphs.size() != 80) return std::nullopt;
    for (int c = 0; c < 80; ++c) d.glyphs[r][c] = glyphs[static_cast<std::size_t>(c)];
    const std::string_view hex = lines[static_cast<std::size_t>(26 + r)];
    if (hex.size() != 160) return std::nullopt;
    for (int c = 0; c < 80; ++c) {
      unsigned v = 0;
      for (int k = 0; k < 2; ++k) {
        const char h = hex[static_cast<std::size_t>(2 * c + k)];
        if (h >= '0' && h <= '9')
          v = v * 16 + static_cast<unsigned>(h - '0');
        else if (h >= 'a' && h <= 'f')
          v = v * 16 + static_cast<unsigned>(h - 'a' + 10);
        else
          return std::nullopt;
      }
      d.attrs[r][c] = static_cast<std::uint8_t>(v);
    }
  }
  return d;
}

// ---- the pane ----------------------------------------------------------------------------

// A cell as tmux shows it. Colours: -1 default, 0-7 normal, 8-15 bright, 16-255 indexed.
struct PaneCell {
  std::string glyph = " ";
  int fg = -1, bg = -1;
  bool bold = false, blink = false;
};

// The colour tmux shows for a text-mode colour 0-15 drawn on a 16-colour terminal.
inline int paneColour(int textColour) {
  static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kBase[textColour & 7] + ((textColour & 8) != 0 ? 8 : 0);
}

// Parses `capture-pane -p -e -N` output: glyphs with their SGR state, `width` cells per row
// (missing trailing cells are default blanks).
inline std::vector<std::vector<PaneCell>> parseCapture(std::string_view text, int width) {
  std::vector<std::vector<PaneCell>> rows(1);
  PaneCell state;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    if (c == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7e)) ++j;
      if (j < text.size() && text[j] == 'm') {
        std::vector<int> ps;
        std::string cur;
        for (std::size_t k = i + 2; k <= j; ++k) {
          if (k == j || text[k] == ';' || text[k] == ':') {
            ps.push_back(cur.empty() ? 0 : std::atoi(cur.c_str()));
            cur.clear();
          } else {
            cur += text[k];
          }
        }
        for (std::size_t k = 0; k < ps.size(); ++k) {
          const int p = ps[k];
          if (p == 0) {
            state = PaneCell{};
          } else if (p == 1) {
            state.bold = true;
          } else if (p == 22) {
            state.bold = false;
          } else if (p == 5) {
            state.blink = true;
          } else if (p == 25) {
            state.blink = false;
          } else if (p >= 30 && p <= 37) {
            state.fg = p - 30;
          } else if (p >= 40 && p <= 47) {
            state.bg = p - 40;
          } else if (p >= 90 && p <= 97) {
            state.fg = p - 90 + 8;
          } else if (p >= 100 && p <= 107) {
            state.bg = p - 100 + 8;
          } else if (p == 39) {
            state.fg = -1;
          } else if (p == 49) {
            state.bg = -1;
          } else if ((p == 38 || p == 48) && k + 1 < ps.size()) {
            int v = -2;  // direct colour: not one of ours
            if (ps[k + 1] == 5 && k + 2 < ps.size()) {
              v = ps[k + 2];
              k += 2;
            } else if (ps[k + 1] == 2) {
              k += 4;
            }
            (p == 38 ? state.fg : state.bg) = v;
          }
        }
      }
      i = j + 1;
      continue;
    }
    const auto b = static_cast<unsigned char>(c);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    PaneCell cell = state;
    cell.glyph = std::string(text.substr(i, n));
    rows.back().push_back(cell);
    i += n;
  }
  if (!rows.empty() && rows.back().empty()) rows.pop_back();
  for (auto& r : rows) r.resize(static_cast<std::size_t>(width));
  return rows;
}

struct SessionOptions {
  int width = 80, height = 25;
  std::vector<std::pair<std::string, std::string>> env;  // extra environment of the pane
};

class TmuxSession {
 public:
  // Starts `command` (a line for sh) in a new detached pane; its current directory is a new
  // empty data directory and KT_SCREEN_DUMP names dataDir()/dump.
  explicit TmuxSession(const std::string& command, SessionOptions options = {})
      : options_(std::move(options)) {
    std::filesystem::create_directory(dataDir());
    socket_ = (root_ / "tmux.sock").string();
    config_ = (root_ / "tmux.conf").string();
    std::ofstream(config_) << "set -g default-terminal " << terminalType() << "\n"
                           << "set -g status off\n"
                           << "set -g escape-time 0\n"
                           << "set -g remain-on-exit on\n";
    std::vector<std::string> args = {"new-session", "-d",
                                     "-s",          "kt",
                                     "-x",          std::to_string(options_.width),
                                     "-y",          std::to_string(options_.height),
                                     "-c",          dataDir().string()};
    auto setEnv = [&](const std::string& k, const std::string& v) {
      args.push_back("-e");
      args.push_back(k + "=" + v);
    };
    setEnv("KT_SCREEN_DUMP", dumpPath().string());
    if (!utf8Locale()) setEnv("LC_ALL", "C.UTF-8");
    for (const auto& [k, v] : options_.env) setEnv(k, v);
    args.push_back(command);
    started_ = tmux(args, false).status == 0;
  }

  ~TmuxSession() {
    if (started_) tmux({"kill-server"}, false);
  }

  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  std::filesystem::path dataDir() const { return root_ / "data"; }
  std::filesystem::path dumpPath() const { return root_ / "dump"; }

  // Text typed as it is (send-keys -l).
  void sendText(const std::string& text) {
    tmux({"send-keys", "-t", "kt", "-l", "--", text}, false);
  }
  // Keys by tmux name: "Enter", "Escape", "BSpace", "Tab", "F1", "Up", "PPage", "IC", "C-c".
  void sendKeys(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"send-keys", "-t", "kt"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args, false);
  }

  std::optional<ScreenDump> readDump() const {
    std::ifstream in(dumpPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return parseDump(ss.str());
  }

  // The dump once its key count has reached `keys` (the program took them and waits).
  std::optional<ScreenDump> waitForDump(std::uint64_t keys,
                                        std::chrono::milliseconds timeout = kTimeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto d = readDump();
      if (d && d->keys >= keys) return d;
      if (std::chrono::steady_clock::now() > end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // capture-pane -p -N (trailing blanks kept), with colour sequences when `escapes`.
  std::string capture(bool escapes = false) const {
    std::vector<std::string> args = {"capture-pane", "-p", "-N", "-t", "kt"};
    if (escapes) args.push_back("-e");
    return tmux(args).out;
  }
  // The pane as rows of glyphs, each padded to the pane width.
  std::vector<std::vector<std::string>> lines() const {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : parseCapture(capture(false), options_.width)) {
      out.emplace_back();
      for (const PaneCell& c : row) out.back().push_back(c.glyph);
    }
    out.resize(static_cast<std::size_t>(options_.height),
               std::vector<std::string>(static_cast<std::size_t>(options_.width), " "));
    return out;
  }
  std::vector<std::vector<PaneCell>> cells() const {
    auto rows = parseCapture(capture(true), options_.width);
    rows.resize(static_cast<std::size_t>(options_.height),
                std::vector<PaneCell>(static_cast<std::size_t>(options_.width)));
    return rows;
  }
  // The pane's text, all rows joined by LF, trailing blanks removed (for searching).
  std::string screenText() const { return tmux({"capture-pane", "-p", "-t", "kt"}).out; }

  // A tmux format of the pane, e.g. "#{cursor_x},#{cursor_y}" or "#{pane_pid}".
  std::string display(const std::string& format) const {
    std::string out = tmux({"display-message", "-p", "-t", "kt", format}).out;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  int panePid() const { return std::atoi(display("#{pane_pid}").c_str()); }
  bool paneDead() const { return display("#{pane_dead}") == "1"; }
  void resize(int width, int height) {
    tmux({"resize-window", "-t", "kt", "-x", std::to_string(width), "-y", std::to_string(height)},
         false);
    options_.width = width;
    options_.height = height;
  }

  // Closes the terminal under whatever runs in the pane: the server goes, and with it the
  // pane's pseudo-terminal.
  void killServer() {
    if (started_) tmux({"kill-server"}, false);
    started_ = false;
  }

  bool waitFor(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = kTimeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // A file of the data directory once it exists and is complete (ends in LF).
  std::optional<std::string> waitForFile(const std::string& name,
                                         std::chrono::milliseconds timeout = kTimeout) const {
    std::optional<std::string> text;
    waitFor(
        [&] {
          text = readFile(name);
          return text && !text->empty() && text->back() == '\n';
        },
        timeout);
    if (text && (text->empty() || text->back() != '\n')) text.reset();
    return text;
  }
  std::optional<std::string> readFile(const std::string& name) const {
    std::ifstream in(dataDir() / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // A line for sh that records the terminal modes around `command` and its exit status:
  // stty.before, stty.after and status in the data directory (see modesBefore() ...).
  // "MARK" is echoed first, so the restored main screen can be recognised; the pane then stays
  // alive (a dead pane's notice would scroll the first line away).
  static std::string withModeCheck(const std::string& command) {
    return "echo MARK; stty -g > stty.before; " + command +
           "; echo $? > status; stty -g > stty.after; exec sleep 3600";
  }
  std::optional<std::string> modesBefore() const { return waitForFile("stty.before"); }
  std::optional<std::string> modesAfter() const { return waitForFile("stty.after"); }
  std::optional<int> exitStatus() const {
    auto s = waitForFile("status");
    if (!s) return std::nullopt;
    return std::atoi(s->c_str());
  }

  static constexpr std::chrono::milliseconds kTimeout{10'000};

 private:
  CommandResult tmux(std::vector<std::string> args, bool capture = true) const {
    std::vector<std::string> argv = {"tmux", "-u", "-S", socket_, "-f", config_};
    argv.insert(argv.end(), args.begin(), args.end());
    return runCommand(argv, capture);
  }

  static std::string terminalType() {
    for (const char* t : {"tmux-256color", "screen-256color", "xterm-256color"})
      if (runCommand({"infocmp", t}).status == 0) return t;
    return "screen";
  }

  static bool utf8Locale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* v = std::getenv(name);
      if (v != nullptr && *v != '\0') {
        const std::string s = v;
        return s.find("UTF-8") != std::string::npos || s.find("utf8") != std::string::npos;
      }
    }
    return false;
  }

  SessionOptions options_;
  kt::test::ScratchDir root_{"kt-e2e"};
  std::string socket_, config_;
  bool started_ = false;
};

}  // namespace e2e
