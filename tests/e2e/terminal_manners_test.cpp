// The installed programs as good terminal citizens: terminals they cannot use are refused
// untouched, any locale gets only bytes it can show, the size is said, every way out has its
// exit status and gives the terminal back, a stop gives the user's modes back and redraws on
// return, and printers or data files that do not answer never hold the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_checks.h"
#include "tests/e2e/tmux_session.h"

namespace {

using e2e::ScreenDump;
using e2e::TmuxSession;
using e2e::shellQuote;
using namespace std::chrono_literals;

using e2e::Journey;
using e2e::startCommand;

std::string setup() { return shellQuote(e2e::binPath("ktsetup")); }
std::string ktmain() { return shellQuote(e2e::binPath("ktmain")); }

// The pid of a child of `parent` named `name`, once there is one.
int childNamed(const TmuxSession& s, int parent, const std::string& name) {
  int found = 0;
  s.waitFor([&] {
    for (int pid : e2e::childrenOf(parent)) {
      std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
      std::string c;
      std::getline(comm, c);
      if (c == name) found = pid;
    }
    return found != 0;
  });
  return found;
}

// The pid of the program `name` among the pane's children.
int programPid(const TmuxSession& s, const std::string& name) {
  return childNamed(s, s.panePid(), name);
}

// The pipe a process reads as its standard input is full: what it holds leaves no room for
// another page.
bool inputPipeFull(int pid) {
  const int fd =
      ::open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int queued = 0;
  const bool known = ::ioctl(fd, FIONREAD, &queued) == 0;
  const int size = ::fcntl(fd, F_GETPIPE_SZ);
  ::close(fd);
  return known && size > 0 && queued > size - 4096;
}

char processState(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// From the menu of a fresh installation to a schedule of `months` on the printer.
void printSchedule(Journey& k, const std::string& months) {
  ASSERT_TRUE(k.text("a", {.row = 11, .col = 28, .text = "Change name? (Y/N) or <Esc>"}));
  k.send("n");
  for (const std::string answer : {"", "100000", "10", months.c_str(), "jan", "1995"})
    k.sendLine(answer);
  ASSERT_TRUE(k.screen({.row = 16, .col = 17, .text = "Calculated payment ="}));
  k.press("Enter");  // the calculated payment
  k.press("Enter");  // no shorter term
  k.press("Enter");  // no February 29ths
  k.send("y");       // to the printer
}

// A schedule of 12 months printed whole, then no other: back at the main menu.
void printScheduleAndBack(Journey& k) {
  ASSERT_NO_FATAL_FAILURE(printSchedule(k, "12"));
  ASSERT_TRUE(k.screen({.row = 23, .col = 5, .text = "Another Schedule? (Y/N)"}));
  ASSERT_TRUE(k.text("n"));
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
    TmuxSession s(startCommand("ktmain", {.prefix = c.env}));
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
  Journey k(s);
  auto d = k.restart("ktmain");
  EXPECT_EQ(d.text(1, 3, 3), "╔╦╦");  // the dump keeps the glyphs meant
  k.send("m");
  for (const char* entry : {"100000", "10", "360", "1000"}) k.sendLine(entry);
  d = k.screen({.row = 11, .col = 68, .text = "SAVE ↑"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(3, 22, 18), "─────────────────┬");
  ASSERT_TRUE(k.text("q"));
  k.send("x");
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
  TmuxSession s(startCommand(), {.width = 80, .height = 24, .env = {}});
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.waitFor([&] {
    return s.screenText().find(
               "This terminal is 80 x 24; the programs need at least 80 x 25.") !=
           std::string::npos;
  })) << s.screenText();
  s.resize(80, 25);
  Journey k(s);
  const auto d = k.restart("ktmain");
  EXPECT_TRUE(s.waitFor([&] { return paneShows(s, d); })) << s.screenText();
  k.send("x");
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
    TmuxSession s(startCommand("ktmain", {.prefix = c.before}));
    ASSERT_TRUE(s.started());
    Journey k(s);
    ASSERT_TRUE(k.restart("ktmain"));
    k.press(c.key);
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
    const std::string program = c.busy ? "glyphs" : "ktmain";
    e2e::SessionOptions options;
    if (c.busy) options.env = {{"KT_GLYPHS_BUSY", "1"}};
    TmuxSession s(startCommand(program, {.before = "ulimit -c 0; ", .setUp = !c.busy}), options);
    ASSERT_TRUE(s.started());
    Journey k(s);
    ASSERT_TRUE(k.restart(program));
    if (c.busy) {
      ASSERT_TRUE(k.text("x"));
    } else {
      ASSERT_TRUE(k.text("m", {.row = 5, .col = 10, .text = "Principal?"}));  // the entry
    }
    const int pid = programPid(s, program);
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
  Journey k(s);
  ASSERT_TRUE(k.restart("ktmain"));
  auto d = k.text("m", {.row = 5, .col = 10, .text = "Principal?"});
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
      s.sendKeys({"C-z"});  // the terminal's suspend character: no key of the program
    const auto stopped = s.waitForFile(stopFile);
    ASSERT_TRUE(stopped) << s.screenText();
    EXPECT_EQ(*stopped, *before);
    EXPECT_EQ(processState(pid), 'T');
    EXPECT_NE(s.screenText().find("MARK"), std::string::npos) << "the main screen while stopped";
    s.sendKeys({"Enter"});  // the shell's read; then fg
    EXPECT_TRUE(s.waitFor([&] { return paneShows(s, d); })) << s.screenText();
    e2e::expectPaneShows(s, d);
  }
  // Keys work again, in raw mode.
  ASSERT_TRUE(k.text("5", {.row = 5, .col = 26, .text = "5"}));
  k.press("C-c");
  e2e::expectModesRestored(s, 130);
}

TEST(TerminalManners, ContinueAfterAStopSignalRedrawsOverWhatWasWrittenMeanwhile) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand());
  ASSERT_TRUE(s.started());
  Journey k(s);
  const auto d = k.restart("ktmain");
  ASSERT_TRUE(d);
  ASSERT_TRUE(s.waitFor([&] { return paneShows(s, d); }));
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
  EXPECT_TRUE(s.waitFor([&] { return paneShows(s, d); })) << s.screenText();
  e2e::expectPaneShows(s, d);
  k.send("x");
  e2e::expectModesRestored(s);
}

// ---- input -------------------------------------------------------------------------------

TEST(TerminalManners, InvalidByteInTypedAheadInputIsDroppedAlone) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(shellQuote(e2e::binPath("keyecho")));
  ASSERT_TRUE(s.started());
  Journey k(s);
  ASSERT_TRUE(k.restart("keyecho"));
  // "ABC", a byte no character has, "DEF"; then "G", a character cut short, "H".
  k.sendRaw({"-H", "41", "42", "43", "ff", "44", "45", "46", "47", "c3", "48"}, 8);
  const auto d = k.screen();
  ASSERT_TRUE(d);
  const char* expected[] = {"41", "42", "43", "44", "45", "46", "47", "48"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d.text(i + 2, 1, 2), expected[i]) << i;
  k.press("C-c");
}

TEST(TerminalManners, UnlistedEscapeSequencesAreOneKeyOrNothing) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(shellQuote(e2e::binPath("keyecho")));
  ASSERT_TRUE(s.started());
  Journey k(s);
  ASSERT_TRUE(k.restart("keyecho"));
  k.sendRaw({"-H", "1b", "5b", "31", "7e"}, 1);  // Home as some terminals send it
  ASSERT_TRUE(k.screen());
  k.sendRaw({"-H", "1b", "5b", "32", "30", "30", "7e", "41"}, 1);  // paste start, then "A"
  ASSERT_TRUE(k.screen());
  const auto d = k.key("Escape");  // alone, still a key at once
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(2, 1, 5), "00 47");
  EXPECT_EQ(d.text(3, 1, 2), "41");
  EXPECT_EQ(d.text(4, 1, 2), "1b");
  EXPECT_EQ(d.keys, 3u);
  k.press("C-c");
}

// Mouse reports, focus reports, titles and Alt with a letter reach no entry: between "A" and
// "B" nothing else is a key, whichever way the terminal description begins a mouse report.
TEST(TerminalManners, ReportsTitlesAndAltLettersAreNoKeys) {
  SKIP_WITHOUT_TMUX();
  const std::vector<std::vector<std::string>> sequences = {
      {"1b", "5b", "3c", "30", "3b", "31", "30", "3b", "31", "30", "4d"},  // ESC[<0;10;10M
      {"1b", "5b", "3c", "30", "3b", "31", "30", "3b", "31", "30", "6d"},  // its release
      {"1b", "5b", "4d", "20", "21", "21"},                                // ESC[M !!
      {"1b", "5b", "49"},                                                  // focus in
      {"1b", "5b", "4f"},                                                  // focus out
      {"1b", "5d", "30", "3b", "74", "69", "74", "6c", "65", "07"},        // ESC]0;title BEL
      {"1b", "5d", "32", "3b", "78", "1b", "5c"},                          // ESC]2;x ST
      {"1b", "78"},                                                        // Alt+x
      {"1b", "51"},                                                        // Alt+Q
  };
  for (const char* term : {"", "xterm-256color"}) {
    SCOPED_TRACE(*term ? term : "the session's own");
    const std::string prefix = *term ? std::string("TERM=") + term + " " : "";
    TmuxSession s(prefix + shellQuote(e2e::binPath("keyecho")));
    ASSERT_TRUE(s.started());
    Journey k(s);
    ASSERT_TRUE(k.restart("keyecho"));
    for (std::size_t i = 0; i < sequences.size(); ++i) {
      std::vector<std::string> words = {"-H", "41"};
      words.insert(words.end(), sequences[i].begin(), sequences[i].end());
      words.push_back("42");
      k.sendRaw(words, 2);
      const auto d = k.screen();
      ASSERT_TRUE(d) << i;
      EXPECT_EQ(d.keys, 2 * (i + 1)) << i;
      const int row = 2 + 2 * static_cast<int>(i);
      EXPECT_EQ(d.text(row, 1, 3), "41 ") << i;
      EXPECT_EQ(d.text(row + 1, 1, 3), "42 ") << i;
    }
    k.press("C-c");
  }
}

// The same inside an entry of the programs: the name typed around them is the name taken.
TEST(TerminalManners, ReportsTitlesAndAltLettersLeaveAnEntryAsTyped) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand());
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("ktmain"));
  ScreenDump d = j.text("p", {.program = "kt777o"});
  EXPECT_EQ(d.text(11, 25, 29), "Name of Data file? [........]");
  j.send("HO");
  j.sendRaw({"-H", "1b", "5b", "3c", "30", "3b", "31", "30", "3b", "31", "30", "4d",  // mouse
             "1b", "5b", "4d", "20", "21", "21",                                      // mouse
             "1b", "5b", "49", "1b", "5b", "4f",                                      // focus
             "1b", "5d", "30", "3b", "74", "69", "74", "6c", "65", "07",              // title
             "1b", "78"},                                                             // Alt+x
            0);
  d = j.line("ME");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(11, 44, 10), "[HOME.log]");
  EXPECT_EQ(d.text(12, 25, 28), "Select; <N>ew, or <E>xisting");
}

// ---- printers and data files that do not answer ------------------------------------------

TEST(TerminalManners, FifoPrinterWithoutAReaderIsADeviceFaultNamingIt) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand("ktmain", {.before = "mkfifo printer.fifo && "}),
                {.width = 80, .height = 25, .env = {{"KT_PRINTER", "printer.fifo"}}});
  ASSERT_TRUE(s.started());
  Journey k(s);
  ASSERT_TRUE(k.restart("ktmain"));
  ASSERT_NO_FATAL_FAILURE(printSchedule(k, "12"));
  const auto d = k.screen({.row = 8, .col = 1, .text = "Device fault in ktmain printing to printer.fifo"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(9, 1, 31), "Hit any key to return to system");
  k.send("k");
  e2e::expectModesRestored(s, 1);
}

TEST(TerminalManners, FifoPrinterWithAReaderGetsTheWholeStream) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand("ktmain", {.before = "mkfifo printer.fifo && (cat printer.fifo > "
                                                  "printed.out; echo done > reader.done) & "}),
                {.width = 80, .height = 25, .env = {{"KT_PRINTER", "printer.fifo"}}});
  ASSERT_TRUE(s.started());
  Journey k(s);
  ASSERT_TRUE(k.restart("ktmain"));
  ASSERT_NO_FATAL_FAILURE(printScheduleAndBack(k));
  k.send("x");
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
  TmuxSession s(startCommand("ktmain", {.prefix = "rm KT1035.CXX && mkfifo KT1035.CXX && "}));
  ASSERT_TRUE(s.started());
  Journey k(s);
  const auto d = k.restart("ktmain");
  EXPECT_EQ(d.text(1, 1, 41), "Device fault in ktmain reading KT1035.CXX");
  k.send("k");
  e2e::expectModesRestored(s, 1);
}

TEST(TerminalManners, MissingPrinterCommandIsNamedInTheFatalStop) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand(), {.width = 80, .height = 25,
                          .env = {{"KT_PRINTER", "|kt-no-such-command -o raw"}}});
  ASSERT_TRUE(s.started());
  Journey k(s);
  ASSERT_TRUE(k.restart("ktmain"));
  ASSERT_NO_FATAL_FAILURE(printSchedule(k, "12"));
  ASSERT_TRUE(k.screen({.row = 8, .col = 1, .text = "Device fault in ktmain printing to |kt-no-such-command -o raw"}));
  k.send("k");
  e2e::expectModesRestored(s, 1);
}

TEST(TerminalManners, PrinterCommandStillRunningAtTheEndIsWaitedForVisibly) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* command;
    bool breakTheWait;
    int status;
  };
  // The command ends when the test says so (a file "done" beside it), so a busy machine
  // cannot let it end before the program comes to wait for it.
  for (const Case& c : {Case{"|sh wait.sh", true, 130}, Case{"|sh wait.sh", false, 0}}) {
    SCOPED_TRACE(c.breakTheWait ? "broken" : "ended");
    TmuxSession s(
        startCommand("ktmain",
                     {.prefix = "printf 'cat > /dev/null; while [ ! -e done ]; do sleep 0.05; "
                                "done\\n' > wait.sh && "}),
        {.width = 80, .height = 25, .env = {{"KT_PRINTER", c.command}}});
    ASSERT_TRUE(s.started());
    Journey k(s);
    ASSERT_TRUE(k.restart("ktmain"));
    ASSERT_NO_FATAL_FAILURE(printScheduleAndBack(k));
    k.send("x");
    const auto d = k.screen({.row = 25, .col = 1, .text = "Waiting for the printer command ..."});
    ASSERT_TRUE(d);
    EXPECT_TRUE(s.waitFor([&] {
      return s.screenText().find("Waiting for the printer command") != std::string::npos;
    }));
    if (c.breakTheWait)
      k.press("C-c");
    else
      std::ofstream(s.dataDir() / "done").put('\n');
    e2e::expectModesRestored(s, c.status);
    std::ofstream(s.dataDir() / "done").put('\n');  // a broken wait leaves the command behind
  }
}

// The command's status would be lost at the exec: it is waited for and told before the switch,
// and the switch goes on.
TEST(TerminalManners, PrinterCommandThatFailedIsToldBeforeTheSwitch) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand("ktmain", {.prefix = "printf 'cat > /dev/null; sleep 0.5; exit 3\\n' > fail.sh && "}),
                {.width = 80, .height = 25, .env = {{"KT_PRINTER", "|sh fail.sh"}}});
  ASSERT_TRUE(s.started());
  Journey k(s);
  ASSERT_TRUE(k.restart("ktmain"));
  ASSERT_NO_FATAL_FAILURE(printScheduleAndBack(k));
  k.send("p");
  const auto d = k.screen(
      {.program = "ktmain", .row = 25, .col = 1,
       .text = "Device fault in ktmain printing to |sh fail.sh  Hit any key"});
  ASSERT_TRUE(d);
  EXPECT_EQ(d.program, "ktmain");
  k.send("k");
  const auto after = k.screen(
      {.program = "kt777o", .row = 11, .col = 25, .text = "Name of Data file? [........]"});
  ASSERT_TRUE(after);
  EXPECT_EQ(after.program, "kt777o");
  EXPECT_EQ(after.text(25).find("Device fault"), std::string::npos) << "the row is put back";
}

TEST(TerminalManners, BreakKeyEndsAPrintToACommandThatTakesNothing) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand(), {.width = 80, .height = 25, .env = {{"KT_PRINTER", "|sleep 60"}}});
  ASSERT_TRUE(s.started());
  Journey k(s);
  ASSERT_TRUE(k.restart("ktmain"));
  ASSERT_NO_FATAL_FAILURE(printSchedule(k, "1e38"));
  const int printer = childNamed(s, programPid(s, "ktmain"), "sleep");
  ASSERT_GT(printer, 0) << "no printer command";
  ASSERT_TRUE(s.waitFor([&] { return inputPipeFull(printer); })) << "the printer waits";
  const auto t0 = std::chrono::steady_clock::now();
  k.press("C-c");
  e2e::expectModesRestored(s, 130);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s) << "not after the stall limit";
}

TEST(TerminalManners, BreakKeyEndsALongPrintWithAWholeLine) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand());
  ASSERT_TRUE(s.started());
  Journey k(s);
  ASSERT_TRUE(k.restart("ktmain"));
  ASSERT_NO_FATAL_FAILURE(printSchedule(k, "1e38"));  // millions of rows
  ASSERT_TRUE(s.waitFor([&] {
    const auto printed = s.readFile("LPT1.PRN");
    return printed && printed->size() > 200'000;
  })) << s.screenText();
  k.press("C-c");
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
  EXPECT_EQ(s.readFile("LPT1.PRN")->size(), size) << "nothing printed after the break";
}

}  // namespace
