// The terminal device on a real terminal (tmux): glyphs, colours, keys, resizing, the
// hand-over across exec, and the terminal given back on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <set>
#include <thread>

#include "console/screen.h"
#include "tests/e2e/e2e_checks.h"
#include "tests/e2e/tmux_session.h"

namespace {

using e2e::Journey;
using e2e::TmuxSession;
using e2e::expectModesRestored;
using e2e::expectPaneShows;

// The glyphs tool between the mode notes.
std::string glyphsCommand() { return e2e::startCommand("glyphs", {.setUp = false}); }


TEST(TerminalTest, GlyphsAndColoursReachThePaneAndModesComeBack) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(glyphsCommand());
  ASSERT_TRUE(s.started());
  Journey j(s);
  const auto d = j.restart("glyphs");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.border, 12);
  EXPECT_TRUE(d.cursorShown);
  EXPECT_EQ(d.row, 2);
  EXPECT_EQ(d.col, 10);

  // The screen holds every glyph and every colour pair the programs use ...
  std::string all;
  for (int r = 1; r <= 25; ++r) all += d.text(r);
  for (const char* glyph : {"↑", "→", "│", "╣", "║", "╗", "╝", "┐", "└", "┴", "┬", "─",
                            "┼", "╚", "╔", "╩", "╦", "╠", "═", "╬", "┘", "┌", "█"})
    EXPECT_NE(all.find(glyph), std::string::npos) << glyph;
  std::set<int> attrs;
  for (const auto& row : d.attrs) attrs.insert(row.begin(), row.end());
  for (int bg : {0, 1, 4, 12})
    for (int fg : {0, 1, 3, 4, 7, 10, 11, 12, 14, 15, 27, 30, 31})
      EXPECT_TRUE(attrs.count(e2e::attr(fg, bg))) << fg << " on " << bg;

  // ... and the pane shows exactly that, cell by cell, with the cursor where the screen has it.
  expectPaneShows(s, d);
  EXPECT_EQ(s.display("#{cursor_x},#{cursor_y},#{cursor_flag}"), "9,1,1");

  ASSERT_TRUE(j.text("x"));
  expectModesRestored(s);
}

TEST(TerminalTest, ExecHandOverKeepsThePictureAndTheUserModes) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(glyphsCommand(), {.env = {{"KT_GLYPHS_EXEC", "1"}}});
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("glyphs"));
  const int pid = e2e::childrenOf(s.panePid()).at(0);

  const auto second = j.text("x");  // the tool hands over and execs itself
  ASSERT_TRUE(second);
  EXPECT_EQ(e2e::childrenOf(s.panePid()), std::vector<int>{pid}) << "exec keeps the process";
  expectPaneShows(s, second);
  EXPECT_EQ(s.display("#{cursor_x},#{cursor_y},#{cursor_flag}"), "9,1,1");

  ASSERT_TRUE(j.text("y"));
  expectModesRestored(s);
}

TEST(TerminalTest, FailedExecTakesTheTerminalBack) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(glyphsCommand(), {.env = {{"KT_GLYPHS_EXEC", "missing"}}});
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("glyphs"));
  const auto d = j.text("x");  // hand-over, then the exec fails
  ASSERT_TRUE(d);
  expectPaneShows(s, d);
  ASSERT_TRUE(j.text("y"));  // taken in raw mode again: no echo, one key
  expectModesRestored(s);
}

TEST(TerminalTest, StopSignalsGiveTheTerminalBack) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    int signal;
    bool busy;  // computing (the handler restores) rather than waiting for a key
  };
  for (const Case c : {Case{SIGTERM, false}, Case{SIGHUP, false}, Case{SIGINT, false},
                       Case{SIGTERM, true}, Case{SIGHUP, true}, Case{SIGINT, true}}) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.busy ? " while busy" : " while waiting"));
    e2e::SessionOptions options;
    if (c.busy) options.env = {{"KT_GLYPHS_BUSY", "1"}};
    TmuxSession s(glyphsCommand(), options);
    ASSERT_TRUE(s.started());
    Journey j(s);
    ASSERT_TRUE(j.restart("glyphs"));
    if (c.busy) {
      ASSERT_TRUE(j.text("x", {.settle = false}));  // busy: the screen is not looked at
    }
    const auto children = e2e::childrenOf(s.panePid());
    ASSERT_EQ(children.size(), 1u);
    ASSERT_EQ(::kill(children[0], c.signal), 0);
    expectModesRestored(s, 128 + c.signal);
  }
}

TEST(TerminalTest, KeysArriveAsTheirCodes) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand("keyecho", {.setUp = false, .modeCheck = false}));
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("keyecho"));
  struct Case {
    std::vector<std::string> keys;  // tmux key names; one starting with '=' is literal text
    std::string expected;           // hex of what readKey returned
  };
  const std::vector<Case> cases = {
      {{"Enter"}, "0d"},    {{"C-j"}, "0d"},    {{"BSpace"}, "08"},   {{"C-h"}, "08"},
      {{"Tab"}, "09"},      {{"Escape"}, "1b"}, {{"F1"}, "00 3b"},    {{"F10"}, "00 44"},
      {{"Home"}, "00 47"},  {{"Up"}, "00 48"},  {{"PPage"}, "00 49"}, {{"Left"}, "00 4b"},
      {{"Right"}, "00 4d"}, {{"End"}, "00 4f"}, {{"Down"}, "00 50"},  {{"NPage"}, "00 51"},
      {{"IC"}, "00 52"},    {{"DC"}, "00 53"},  {{"=a"}, "61"},       {{"=é"}, "82"},
      {{"=€", "=z"}, "7a"},  // no code page 437 code: ignored
      {{"C-c"}, "03"},
  };
  std::uint64_t n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.back());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const std::string& k = c.keys[i];
      const std::uint64_t counted = i + 1 == c.keys.size() ? 1 : 0;  // one key a case
      if (k[0] == '=')
        j.sendRaw({"-l", "--", k.substr(1)}, counted);
      else
        j.sendRaw({k}, counted);
    }
    const auto d = j.screen({.settle = false});
    ASSERT_TRUE(d);
    ASSERT_EQ(d.keys, ++n);
    std::string row = d.text(static_cast<int>(n) + 1);
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.expected);
  }
  EXPECT_TRUE(s.waitFor([&] { return s.paneDead(); })) << "Ctrl-C ends the tool";
}

TEST(TerminalTest, LargerTerminalCentresTheScreenInTheBorderColour) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand("glyphs", {.setUp = false, .modeCheck = false}),
                {.width = 90, .height = 29, .env = {}});
  ASSERT_TRUE(s.started());
  Journey j(s);
  const auto d = j.restart("glyphs");
  ASSERT_TRUE(d);
  constexpr int kTop = 2, kLeft = 5;
  expectPaneShows(s, d, kTop, kLeft);
  const auto cells = s.cells();
  for (auto [r, c] :
       {std::pair{0, 0}, std::pair{1, 45}, std::pair{28, 89}, std::pair{10, 2}, std::pair{10, 86}})
    EXPECT_EQ(cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].bg,
              e2e::paneColour(12))
        << r << "," << c;
  EXPECT_EQ(s.display("#{cursor_x},#{cursor_y}"), "14,3");
}

TEST(TerminalTest, SmallTerminalAsksForRoomAndWaitsWithStateIntact) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand("glyphs", {.setUp = false, .modeCheck = false}),
                {.width = 60, .height = 20, .env = {}});
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("glyphs"));
  ASSERT_TRUE(s.waitFor([&] { return s.screenText().find("80 x 25") != std::string::npos; }))
      << s.screenText();
  s.sendText("x");  // not taken while the screen cannot be shown
  // Nothing to wait for when a key is not taken: a while in which it would have been.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(s.readDump()->keys, 0u);

  s.resize(80, 25);
  ASSERT_TRUE(s.waitFor([&] { return s.lines()[0][0] == "╔"; })) << s.screenText();
  expectPaneShows(s, *s.readDump());
  EXPECT_TRUE(j.text("x"));
}

}  // namespace
