#pragma once
// Checks shared by the tests that drive the real programs in tmux.
#include <gtest/gtest.h>

#include "tests/e2e/tmux_session.h"

#define SKIP_WITHOUT_TMUX() \
  if (!e2e::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed"

namespace e2e {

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

inline std::string spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The eight items of a log line, each at the next 14-column zone after the one before.
inline std::string logLine(std::initializer_list<std::string> numbers, const std::string& date) {
  std::string out;
  for (const std::string& n : numbers) {
    out += n + " ";
    out.append((out.size() / 14 + 1) * 14 - out.size(), ' ');
  }
  return out + date + "\r\n";
}

// Keys go in one by one as the program counts them; every step waits until all were taken
// and the screen has settled. A new program process counts from 0 again: restart().
class Journey {
 public:
  explicit Journey(TmuxSession& s) : s_(s) {}

  ScreenDump text(const std::string& typed) {
    s_.sendText(typed);
    return settle(typed.size());
  }
  ScreenDump key(const std::string& name) {
    s_.sendKeys({name});
    return settle(1);
  }
  ScreenDump line(const std::string& typed) {
    if (!typed.empty()) s_.sendText(typed);
    s_.sendKeys({"Enter"});
    return settle(typed.size() + 1);
  }
  // The next program in the pane, once it shows its first screen.
  ScreenDump restart(const std::string& program) {
    keys_ = 0;
    if (!s_.waitFor([&] {
          auto d = s_.readDump();
          return d && d->program == program && d->keys == 0;
        })) {
      ADD_FAILURE() << program << " did not start";
      return ScreenDump{};
    }
    return *settledDump(s_);
  }

 private:
  ScreenDump settle(std::size_t count) {
    keys_ += count;
    const auto taken = s_.waitForDump(keys_);
    if (!taken) {
      ADD_FAILURE() << "the program did not take key " << keys_;
      return ScreenDump{};
    }
    auto settled = settledDump(s_);
    return settled ? *settled : *taken;
  }

  TmuxSession& s_;
  std::uint64_t keys_ = 0;
};

}  // namespace e2e
