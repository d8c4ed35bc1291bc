#pragma once
// Checks shared by the tests that drive the real programs in tmux.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"
#include "tests/support/screen_text.h"

#define SKIP_WITHOUT_TMUX() \
  if (!e2e::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed"

namespace e2e {

using kt::test::attr;
using kt::test::blanks;

// The dump once the program has stopped changing the screen (an idle action, such as a
// blinking mark drawn on an empty poll, may still follow the first dump after a key).
inline std::optional<ScreenDump> settledDump(const TmuxSession& s) {
  std::optional<ScreenDump> last = s.readDump();
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto now = s.readDump();
    if (now && last && now->glyphs == last->glyphs && now->attrs == last->attrs &&
        now->keys == last->keys)
      return now;
    last = now;
  }
  return last;
}

// The pane shows the dump's glyphs (the quiet form of expectPaneShows, for waiting).
inline bool paneShows(const TmuxSession& s, const ScreenDump& d) {
  const auto lines = s.lines();
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c)
      if (lines[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != d.glyphs[r][c])
        return false;
  return true;
}

// Every cell of the pane (offset by top/left on a larger pane) shows the dump's glyph, colours
// and blink.
inline void expectPaneShows(const TmuxSession& s, const ScreenDump& d, int top = 0, int left = 0) {
  const auto lines = s.lines();
  const auto cells = s.cells();
  int glyphMismatches = 0, colourMismatches = 0;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const std::string& shown =
          lines[static_cast<std::size_t>(top + r)][static_cast<std::size_t>(left + c)];
      if (shown != d.glyphs[r][c] && glyphMismatches++ < 5)
        ADD_FAILURE() << "row " << r + 1 << " col " << c + 1 << ": pane '" << shown << "', dump '"
                      << d.glyphs[r][c] << "'";
      const e2e::PaneCell& cell =
          cells[static_cast<std::size_t>(top + r)][static_cast<std::size_t>(left + c)];
      const std::uint8_t a = d.attrs[r][c];
      const bool same = cell.fg == e2e::paneColour(a & 15) &&
                        cell.bg == e2e::paneColour((a >> 4) & 7) && cell.blink == ((a & 0x80) != 0);
      if (!same && colourMismatches++ < 5)
        ADD_FAILURE() << "row " << r + 1 << " col " << c + 1 << ": attribute " << int(a)
                      << " shown as fg " << cell.fg << " bg " << cell.bg << " blink " << cell.blink;
    }
  }
  EXPECT_EQ(glyphMismatches, 0);
  EXPECT_EQ(colourMismatches, 0);
}

inline void expectModesRestored(const TmuxSession& s, int status = 0) {
  const auto before = s.modesBefore();
  const auto after = s.modesAfter();
  ASSERT_TRUE(before && after) << "the pane's shell did not record the modes";
  EXPECT_EQ(*after, *before);
  EXPECT_EQ(s.exitStatus(), status);
  // Back on the main screen: the shell's first line is there again.
  EXPECT_NE(s.screenText().find("MARK"), std::string::npos) << s.screenText();
}


// The eight items of a log line, each at the next 14-column zone after the one before.
inline std::string logLine(std::initializer_list<std::string> numbers, const std::string& date) {
  std::string out;
  for (const std::string& n : numbers) {
    out += n + " ";
    out.append((out.size() / 14 + 1) * 14 - out.size(), ' ');
  }
  return out + date + "\r\n";
}

// The line a terminal test gives the pane's shell: the data directory prepared by ktsetup (as
// ./run does), then `program`, between the mode notes of TmuxSession::withModeCheck.
struct StartOptions {
  std::string binDir = KT_BIN_DIR;  // where ktsetup and the program are (or an installation)
  std::string before{};             // shell text first (a fifo made, PATH set)
  std::string prefix{};             // before the program (an env, an exec)
  bool setUp = true;                // ktsetup first
  bool modeCheck = true;            // the modes and the exit status noted around it
};

inline std::string startCommand(const std::string& program = "ktmain",
                                const StartOptions& o = {}) {
  std::string line = o.before;
  if (o.setUp) line += shellQuote(o.binDir + "/ktsetup") + " && ";
  line += o.prefix + shellQuote(o.binDir + "/" + program);
  return o.modeCheck ? TmuxSession::withModeCheck(line) : line;
}

// What a step waits for besides the program having taken every key sent so far (the dump's
// key count): the program the dump names, for a key that switches programs (the old
// program's last dump has the count too); a text at row, col, for a step that pauses before
// it draws the end of its work.
struct Await {
  std::string program{};
  int row = 0, col = 0;
  std::string text{};
  bool settle = true;  // false: the first dump that meets the rest (its screen is not looked at)
};

// The one key sender of the terminal tests. Keys go in as the programs count them; each step
// waits for its condition, then for the screen to settle (an idle action, such as a blinking
// mark drawn on an empty poll, may follow the first dump after a key). One missed screen ends
// the waiting: the later steps then fail at once instead of each running into the timeout.
// The count is carried across program switches; a program started afresh by the shell counts
// from 0 again: restart().
class Journey {
 public:
  // settle false: no step waits for the screen to settle (a test that never looks at an idle
  // screen, only at what each key drew).
  explicit Journey(TmuxSession& s, bool settle = true) : s_(s), settle_(settle) {}

  ScreenDump text(const std::string& typed, const Await& await = {}) {
    send(typed);
    return screen(await);
  }
  ScreenDump key(const std::string& name, const Await& await = {}) {
    press(name);
    return screen(await);
  }
  ScreenDump line(const std::string& typed, const Await& await = {}) {
    send(typed);
    press("Enter");
    return screen(await);
  }

  // Keys sent and counted with no wait: typed ahead of the program, or ending it.
  void send(const std::string& typed) {
    // send-keys would take a leading "-" for an option.
    std::size_t from = 0;
    if (!typed.empty() && typed[0] == '-') {
      s_.sendKeys({"-"});
      from = 1;
    }
    if (typed.size() > from) s_.sendText(typed.substr(from));
    keys_ += splitGlyphs(typed).size();  // a key a character
  }
  // A key by its tmux name ("Enter", "Escape", "Up", "C-c").
  void press(const std::string& name) {
    s_.sendKeys({name});
    ++keys_;
  }
  // send-keys words as they are (e.g. "-H", "1b", "5b"), which the program takes as `keys` keys.
  void sendRaw(const std::vector<std::string>& words, std::uint64_t keys) {
    s_.sendKeys(words);
    keys_ += keys;
  }
  void sendLine(const std::string& typed) {
    send(typed);
    press("Enter");
  }

  // The settled screen once the program has taken every key sent so far and the dump shows
  // what `await` asks for.
  ScreenDump screen(const Await& await = {}) { return wait(await, false); }

  // The next program started by the pane's shell, once it shows its first screen.
  ScreenDump restart(const std::string& program,
                     std::chrono::milliseconds timeout = TmuxSession::kTimeout) {
    keys_ = 0;
    return wait({.program = program}, true, timeout);
  }

 private:
  ScreenDump wait(const Await& await, bool fresh,
                  std::chrono::milliseconds timeout = TmuxSession::kTimeout) {
    if (lost_) return ScreenDump{};
    const int len = static_cast<int>(splitGlyphs(await.text).size());
    const auto met = [&](const ScreenDump& d) {
      return (fresh ? d.keys == 0 : d.keys >= keys_) &&
             (await.program.empty() || d.program == await.program) &&
             (await.text.empty() || d.text(await.row, await.col, len) == await.text);
    };
    std::optional<ScreenDump> first;
    const bool shown = s_.waitFor(
        [&] {
          first = s_.readDump();
          return first && met(*first);
        },
        timeout);
    if (!shown) {
      lost_ = true;
      const auto d = s_.readDump();
      ADD_FAILURE() << "key " << keys_ << " was not taken"
                    << (await.program.empty() ? "" : " by " + await.program)
                    << (await.text.empty() ? "" : " with '" + await.text + "' at " +
                                                      std::to_string(await.row) + "," +
                                                      std::to_string(await.col))
                    << " (the dump says "
                    << (d ? d->program + " keys=" + std::to_string(d->keys) : "nothing") << ")\n"
                    << s_.screenText();
      return ScreenDump{};
    }
    if (!await.settle || !settle_) return *first;
    auto d = settledDump(s_);
    return d ? *d : *first;
  }

  TmuxSession& s_;
  const bool settle_;
  std::uint64_t keys_ = 0;
  bool lost_ = false;
};

}  // namespace e2e
