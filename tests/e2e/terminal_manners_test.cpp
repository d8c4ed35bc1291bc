// The installed programs as good terminal citizens: terminals they cannot use are refused
// untouched, any locale gets only bytes it can show, the size is said, every way out has its
// exit status and gives the terminal back, a stop gives the user's modes back and redraws on
// return, and printers or data files that do not answer never hold the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/e2e_checks.h"
#include "tests/e2e/tmux_session.h"

namespace {

using e2e::ScreenDump;
using e2e::TmuxSession;
using e2e::shellQuote;
using namespace std::chrono_literals;

std::string setup() { return shellQuote(e2e::binPath("ktsetup")); }
std::string ktmain() { return shellQuote(e2e::binPath("ktmain")); }

// ktsetup, then ktmain with `prefix` before it (an env, an exec), between the mode notes.
std::string suite(const std::string& prefix = "") {
  return TmuxSession::withModeCheck(setup() + " && " + prefix + ktmain());
}

// The pid of the program `name` among the pane's children (or the pane itself).
int programPid(const TmuxSession& s, const std::string& name) {
  int found = 0;
  s.waitFor([&] {
    for (int pid : e2e::childrenOf(s.panePid())) {
      std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
      std::string c;
      std::getline(comm, c);
      if (c == name) found = pid;
    }
    return found != 0;
  });
  return found;
}

char processState(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// The dump once the program has taken `keys` and `text` stands at row, col.
std::optional<ScreenDump> shown(const TmuxSession& s, std::uint64_t keys, int row, int col,
                                const std::string& text) {
  std::optional<ScreenDump> d;
  const bool ok = s.waitFor([&] {
    d = s.readDump();
    const auto cells = static_cast<int>(e2e::splitGlyphs(text).size());
    return d && d->keys >= keys && d->text(row, col, cells) == text;
  });
  if (!ok) {
    ADD_FAILURE() << "never shown at " << row << "," << col << ": '" << text << "'\n"
                  << s.screenText();
    return std::nullopt;
  }
  return e2e::settledDump(s);
}

// Keys sent and counted; each batch waits until the program has taken them.
class Keys {
 public:
  explicit Keys(TmuxSession& s) : s_(s) {}
  void text(const std::string& t) {
    s_.sendText(t);
    n_ += t.size();
  }
  void key(const std::string& name) {
    s_.sendKeys({name});
    ++n_;
  }
  void line(const std::string& t) {
    if (!t.empty()) text(t);
    key("Enter");
  }
  std::uint64_t sent() const { return n_; }
  bool taken() const { return s_.waitForDump(n_).has_value(); }

 private:
  TmuxSession& s_;
  std::uint64_t n_ = 0;
};

// From the menu of a fresh installation to a schedule of `months` on the printer.
void printSchedule(TmuxSession& s, Keys& k, const std::string& months) {
  k.text("a");
  ASSERT_TRUE(shown(s, k.sent(), 11, 28, "Change name? (Y/N) or <Esc>"));
  k.text("n");
  for (const std::string answer : {"", "100000", "10", months.c_str(), "jan", "1995"})
    k.line(answer);
  ASSERT_TRUE(shown(s, k.sent(), 16, 17, "Calculated payment ="));
  k.key("Enter");  // the calculated payment
  k.key("Enter");  // no shorter term
  k.key("Enter");  // no February 29ths
  k.text("y");     // to the printer
}

// ---- terminals that cannot be used -------------------------------------------------------

TEST(TerminalManners, UnusableTerminalTypesAreRefusedWithoutTouchingTheTerminal) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* env;
    const char* says;
  };
  const Case cases[] = {
      {"env -u TERM ", "ktmain: TERM is not set"},
      {"env TERM=kt-no-such-terminal ", "ktmain: the terminal type TERM=kt-no-such-terminal"},
      {"env TERM=dumb ", "ktmain: the terminal type TERM=dumb cannot place the cursor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    TmuxSession s(suite(c.env));
    ASSERT_TRUE(s.started());
    e2e::expectModesRestored(s, 1);  // MARK still shows: the alternate screen was never entered
    std::string text = s.screenText();
    std::erase(text, '\n');  // the message wraps at the pane's width
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_NE(text.find("set TERM, e.g. TERM=xterm-256color"), std::string::npos) << text;
    EXPECT_FALSE(s.readDump()) << "nothing was drawn";
  }
}

// ---- a locale that is not UTF-8 ----------------------------------------------------------

TEST(TerminalManners, CLocaleGetsOnlyAsciiAndTheLineDrawingSet) {
  SKIP_WITHOUT_TMUX();
  // script keeps every byte the program sends to its terminal. It outlives the pane should the
  // test fail half way (its own terminal stays open), hence the time limit.
  TmuxSession s(TmuxSession::withModeCheck(setup() + " && env LC_ALL=C timeout --foreground 60 script -qfec " +
                                           shellQuote(e2e::binPath("ktmain")) + " raw.out"));
  ASSERT_TRUE(s.started());
  Keys k(s);
  auto d = shown(s, 0, 1, 3, "╔╦╦");  // the dump keeps the glyphs meant
  ASSERT_TRUE(d);
  k.text("m");
  for (const char* entry : {"100000", "10", "360", "1000"}) k.line(entry);
  d = shown(s, k.sent(), 11, 68, "SAVE ↑");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text(3, 22, 18), "─────────────────┬");
  k.text("q");
  ASSERT_TRUE(k.taken());
  k.text("x");
  e2e::expectModesRestored(s);
  const auto raw = s.readFile("raw.out");
  ASSERT_TRUE(raw);
  int high = 0;
  for (unsigned char c : *raw) high += c >= 0x80;
  EXPECT_EQ(high, 0) << "bytes the C locale cannot show";
  // The frames went out in the terminal's line-drawing character set.
  EXPECT_NE(raw->find('\x0e'), std::string::npos);
  EXPECT_NE(raw->find("lwww"), std::string::npos);
}

// ---- too small ---------------------------------------------------------------------------

TEST(TerminalManners, TooSmallTerminalSaysItsSizeAndWaits) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(suite(), {.width = 80, .height = 24, .env = {}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitFor([&] {
    return s.screenText().find(
               "This terminal is 80 x 24; the programs need at least 80 x 25.") !=
           std::string::npos;
  })) << s.screenText();
  s.resize(80, 25);
  const auto d = s.readDump();
  ASSERT_TRUE(d);
  EXPECT_TRUE(s.waitFor([&] { return paneShows(s, *d); })) << s.screenText();
  s.sendText("x");
  e2e::expectModesRestored(s);
}

// ---- exit statuses and signals -----------------------------------------------------------

TEST(TerminalManners, ExitStatusSaysHowTheProgramEnded) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* what;
    const char* before;  // shell words run after ktsetup
    const char* key;     // tmux key name that ends the program
    int status;
  };
  const Case cases[] = {
      {"exit", "", "x", 0},
      {"break key", "", "C-c", 130},
      {"fatal stop", "rm KT1035.CXX && ", "k", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TmuxSession s(TmuxSession::withModeCheck(setup() + " && " + c.before + ktmain()));
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
    s.sendKeys({c.key});
    e2e::expectModesRestored(s, c.status);
  }
}

TEST(TerminalManners, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    int signal;
    bool busy;  // computing (the glyphs tool's busy loop) rather than waiting for a key
  };
  std::vector<Case> cases;
  for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE})
    for (bool busy : {false, true}) cases.push_back({sig, busy});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.busy ? " while busy" : " at a prompt"));
    // No core file for SIGQUIT: the data directory keeps only what the programs write.
    const std::string program = c.busy ? shellQuote(e2e::binPath("glyphs")) : setup() + " && " + ktmain();
    e2e::SessionOptions options;
    if (c.busy) options.env = {{"KT_GLYPHS_BUSY", "1"}};
    TmuxSession s(TmuxSession::withModeCheck("ulimit -c 0; " + program), options);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
    if (c.busy) {
      s.sendText("x");
      ASSERT_TRUE(s.waitForDump(1));
    } else {
      s.sendText("m");  // at the principal entry
      ASSERT_TRUE(shown(s, 1, 5, 10, "Principal?"));
    }
    const int pid = programPid(s, c.busy ? "glyphs" : "ktmain");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, c.signal), 0);
    e2e::expectModesRestored(s, 128 + c.signal);
  }
}

// A shell with job control around ktmain: each time it stops, the shell notes the modes and
// waits for a line before it brings the program back with fg.
std::string underJobControl() {
  return "bash -c " +
         shellQuote("set -m; echo MARK; " + setup() + "; stty -g > stty.before; " + ktmain() +
                    "; stty -g > stty.stopped; read line; fg; stty -g > stty.stopped2; "
                    "read line; fg; echo $? > status; stty -g > stty.after; exec sleep 3600");
}

TEST(TerminalManners, StopGivesTheUserModesBackAndTheReturnRedrawsEverything) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(underJobControl());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
  Keys k(s);
  k.text("m");
  auto d = shown(s, 1, 5, 10, "Principal?");
  ASSERT_TRUE(d);
  const int pid = programPid(s, "ktmain");
  ASSERT_GT(pid, 0);
  const auto before = s.modesBefore();
  ASSERT_TRUE(before);

  // Stopped from outside, then by Ctrl-Z typed: the user's modes and screen both times.
  for (const char* stopFile : {"stty.stopped", "stty.stopped2"}) {
    SCOPED_TRACE(stopFile);
    if (std::string(stopFile) == "stty.stopped")
      ASSERT_EQ(::kill(pid, SIGTSTP), 0);
    else
      s.sendKeys({"C-z"});
    const auto stopped = s.waitForFile(stopFile);
    ASSERT_TRUE(stopped) << s.screenText();
    EXPECT_EQ(*stopped, *before);
    EXPECT_EQ(processState(pid), 'T');
    EXPECT_NE(s.screenText().find("MARK"), std::string::npos) << "the main screen while stopped";
    s.sendKeys({"Enter"});  // the shell's read; then fg
    EXPECT_TRUE(s.waitFor([&] { return paneShows(s, *d); })) << s.screenText();
    e2e::expectPaneShows(s, *d);
  }
  k.text("5");  // keys work again, in raw mode
  d = shown(s, k.sent(), 5, 26, "5");
  ASSERT_TRUE(d);
  k.key("C-c");
  e2e::expectModesRestored(s, 130);
}

TEST(TerminalManners, ContinueAfterAStopSignalRedrawsOverWhatWasWrittenMeanwhile) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(suite());
  ASSERT_TRUE(s.started());
  const auto d = s.waitForDump(0);
  ASSERT_TRUE(d) << s.screenText();
  ASSERT_TRUE(s.waitFor([&] { return paneShows(s, *d); }));
  const int pid = programPid(s, "ktmain");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  ASSERT_TRUE(s.waitFor([&] { return processState(pid) == 'T'; }));
  {
    std::ofstream tty(s.display("#{pane_tty}"));
    tty << "\x1b[2J\x1b[Hshell text written while it was stopped\r\n" << std::flush;
  }
  ASSERT_TRUE(s.waitFor([&] { return s.screenText().find("shell text") != std::string::npos; }));
  ASSERT_EQ(::kill(pid, SIGCONT), 0);
  EXPECT_TRUE(s.waitFor([&] { return paneShows(s, *d); })) << s.screenText();
  e2e::expectPaneShows(s, *d);
  s.sendText("x");
  e2e::expectModesRestored(s);
}

// ---- input -------------------------------------------------------------------------------

TEST(TerminalManners, InvalidByteInTypedAheadInputIsDroppedAlone) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(shellQuote(e2e::binPath("keyecho")));
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
  // "ABC", a byte no character has, "DEF"; then "G", a character cut short, "H".
  s.sendKeys({"-H", "41", "42", "43", "ff", "44", "45", "46", "47", "c3", "48"});
  const auto d = s.waitForDump(8);
  ASSERT_TRUE(d) << s.screenText();
  const char* expected[] = {"41", "42", "43", "44", "45", "46", "47", "48"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d->text(i + 2, 1, 2), expected[i]) << i;
  s.sendKeys({"C-c"});
}

TEST(TerminalManners, UnlistedEscapeSequencesAreOneKeyOrNothing) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(shellQuote(e2e::binPath("keyecho")));
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
  s.sendKeys({"-H", "1b", "5b", "31", "7e"});  // Home as some terminals send it
  ASSERT_TRUE(s.waitForDump(1)) << s.screenText();
  s.sendKeys({"-H", "1b", "5b", "32", "30", "30", "7e", "41"});  // paste start, then "A"
  ASSERT_TRUE(s.waitForDump(2)) << s.screenText();
  s.sendKeys({"Escape"});  // alone, still a key at once
  const auto d = s.waitForDump(3);
  ASSERT_TRUE(d) << s.screenText();
  EXPECT_EQ(d->text(2, 1, 5), "00 47");
  EXPECT_EQ(d->text(3, 1, 2), "41");
  EXPECT_EQ(d->text(4, 1, 2), "1b");
  EXPECT_EQ(d->keys, 3u);
  s.sendKeys({"C-c"});
}

// ---- printers and data files that do not answer ------------------------------------------

TEST(TerminalManners, FifoPrinterWithoutAReaderIsADeviceFaultNamingIt) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(TmuxSession::withModeCheck("mkfifo printer.fifo && " + setup() + " && " +
                                           ktmain()),
                {.width = 80, .height = 25, .env = {{"KT_PRINTER", "printer.fifo"}}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
  Keys k(s);
  ASSERT_NO_FATAL_FAILURE(printSchedule(s, k, "12"));
  const auto d = shown(s, k.sent(), 8, 1, "Device fault in ktmain printing to printer.fifo");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->text(9, 1, 31), "Hit any key to return to system");
  s.sendText("k");
  e2e::expectModesRestored(s, 1);
}

TEST(TerminalManners, FifoPrinterWithAReaderGetsTheWholeStream) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(TmuxSession::withModeCheck("mkfifo printer.fifo && (cat printer.fifo > "
                                           "printed.out; echo done > reader.done) & " +
                                           setup() + " && " + ktmain()),
                {.width = 80, .height = 25, .env = {{"KT_PRINTER", "printer.fifo"}}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
  Keys k(s);
  ASSERT_NO_FATAL_FAILURE(printSchedule(s, k, "12"));
  ASSERT_TRUE(shown(s, k.sent(), 23, 5, "Another Schedule? (Y/N)"));
  k.text("n");
  ASSERT_TRUE(k.taken());
  k.text("x");
  e2e::expectModesRestored(s);
  ASSERT_TRUE(s.waitForFile("reader.done"));
  const auto printed = s.readFile("printed.out");
  ASSERT_TRUE(printed);
  EXPECT_EQ(printed->substr(0, 5), "\x1bN\r\n ") << "from the first byte";
  EXPECT_NE(printed->find("Repaying  100,000.00 at 10.00% interest amortized over  12 months."),
            std::string::npos);
  EXPECT_EQ(printed->substr(printed->size() - 8), "\x1bN6\r\n\x0c\r\n") << "to the last";
}

TEST(TerminalManners, FifoAsAControlFileIsADeviceFaultNotAWait) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(TmuxSession::withModeCheck(setup() + " && rm KT1035.CXX && mkfifo KT1035.CXX && " +
                                           ktmain()));
  ASSERT_TRUE(s.started());
  const auto d = s.waitForDump(0);
  ASSERT_TRUE(d) << s.screenText();
  EXPECT_EQ(d->text(1, 1, 41), "Device fault in ktmain reading KT1035.CXX");
  s.sendText("k");
  e2e::expectModesRestored(s, 1);
}

TEST(TerminalManners, MissingPrinterCommandIsNamedInTheFatalStop) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(suite(), {.width = 80, .height = 25,
                          .env = {{"KT_PRINTER", "|kt-no-such-command -o raw"}}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
  Keys k(s);
  ASSERT_NO_FATAL_FAILURE(printSchedule(s, k, "12"));
  ASSERT_TRUE(shown(s, k.sent(), 8, 1,
                    "Device fault in ktmain printing to |kt-no-such-command -o raw"));
  s.sendText("k");
  e2e::expectModesRestored(s, 1);
}

TEST(TerminalManners, PrinterCommandStillRunningAtTheEndIsWaitedForVisibly) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* command;
    bool breakTheWait;
    int status;
  };
  for (const Case& c : {Case{"|sleep 30", true, 130}, Case{"|sleep 1", false, 0}}) {
    SCOPED_TRACE(c.command);
    TmuxSession s(suite(), {.width = 80, .height = 25, .env = {{"KT_PRINTER", c.command}}});
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
    Keys k(s);
    ASSERT_NO_FATAL_FAILURE(printSchedule(s, k, "12"));
    ASSERT_TRUE(shown(s, k.sent(), 23, 5, "Another Schedule? (Y/N)"));
    k.text("n");
    ASSERT_TRUE(k.taken());
    const auto t0 = std::chrono::steady_clock::now();
    k.text("x");
    const auto d = shown(s, k.sent(), 25, 1, "Waiting for the printer command ...");
    ASSERT_TRUE(d);
    EXPECT_TRUE(s.waitFor([&] {
      return s.screenText().find("Waiting for the printer command") != std::string::npos;
    }));
    if (c.breakTheWait) s.sendKeys({"C-c"});
    e2e::expectModesRestored(s, c.status);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 8s);
  }
}

// The command's status would be lost at the exec: it is waited for and told before the switch,
// and the switch goes on.
TEST(TerminalManners, PrinterCommandThatFailedIsToldBeforeTheSwitch) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(suite("printf 'cat > /dev/null; sleep 0.5; exit 3\\n' > fail.sh && "),
                {.width = 80, .height = 25, .env = {{"KT_PRINTER", "|sh fail.sh"}}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
  Keys k(s);
  ASSERT_NO_FATAL_FAILURE(printSchedule(s, k, "12"));
  ASSERT_TRUE(shown(s, k.sent(), 23, 5, "Another Schedule? (Y/N)"));
  k.text("n");
  ASSERT_TRUE(k.taken());
  k.text("p");
  const auto d = shown(s, k.sent(), 25, 1, "Device fault in ktmain printing to |sh fail.sh  Hit any key");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->program, "ktmain");
  k.text("k");
  const auto after = shown(s, k.sent(), 11, 25, "Name of Data file? [........]");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->program, "kt777o");
  EXPECT_EQ(after->text(25).find("Device fault"), std::string::npos) << "the row is put back";
}

TEST(TerminalManners, BreakKeyEndsAPrintToACommandThatTakesNothing) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(suite(), {.width = 80, .height = 25, .env = {{"KT_PRINTER", "|sleep 60"}}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
  Keys k(s);
  ASSERT_NO_FATAL_FAILURE(printSchedule(s, k, "1e38"));
  std::this_thread::sleep_for(1500ms);  // the pipe is full and the printer waits
  const auto t0 = std::chrono::steady_clock::now();
  s.sendKeys({"C-c"});
  e2e::expectModesRestored(s, 130);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s) << "not after the stall limit";
}

TEST(TerminalManners, BreakKeyEndsALongPrintWithAWholeLine) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(suite());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitForDump(0)) << s.screenText();
  Keys k(s);
  ASSERT_NO_FATAL_FAILURE(printSchedule(s, k, "1e38"));  // millions of rows
  ASSERT_TRUE(s.waitFor([&] {
    const auto printed = s.readFile("LPT1.PRN");
    return printed && printed->size() > 200'000;
  })) << s.screenText();
  s.sendKeys({"C-c"});
  e2e::expectModesRestored(s, 130);
  const auto printed = s.readFile("LPT1.PRN");
  ASSERT_TRUE(printed);
  const std::size_t size = printed->size();
  ASSERT_GE(size, 2u);
  EXPECT_EQ(printed->substr(size - 2), "\r\n");
  // A whole row or rule: indented, full width, then the line end.
  const std::size_t lastStart = printed->rfind("\r\n", size - 3) + 2;
  const std::string last = printed->substr(lastStart);
  EXPECT_EQ(last.substr(0, 3), "   ") << last;
  EXPECT_GE(last.size(), 80u) << last;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(s.readFile("LPT1.PRN")->size(), size) << "nothing printed after the break";
}

}  // namespace
