// The real programs when the terminal side goes wrong: stop signals at a prompt and during a
// posting, a storm of resizes, and the terminal closed under the program. The terminal comes
// back as it was (or the program ends quietly), and every file is whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/disk_files.h"
#include "platform/file_lock.h"
#include "console/datafile.h"
#include "console/failure.h"
#include "console/files.h"
#include "records/loan_files.h"
#include "tests/e2e/e2e_checks.h"

namespace {

using e2e::ScreenDump;
using e2e::Journey;
using e2e::TmuxSession;

using e2e::startCommand;

// ---- processes ---------------------------------------------------------------------------

std::string commandName(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// The program `name` running in the session's data directory; 0 when there is none. (By its
// directory rather than its parent: in a session of its own it may outlive its parent.)
int findProgram(const TmuxSession& s, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const int pid = std::atoi(entry.path().filename().c_str());
    if (pid <= 0 || commandName(pid) != name) continue;
    std::error_code cwdError;
    const auto cwd = std::filesystem::read_symlink(entry.path() / "cwd", cwdError);
    if (!cwdError && cwd == s.dataDir()) return pid;
  }
  return 0;
}

struct ProcessStat {
  long ticks = 0;  // user and system time, clock ticks
};

// Nothing once the process is gone (a zombie has ended too).
std::optional<ProcessStat> statOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(line.substr(close + 2));
  std::vector<std::string> fields;
  for (std::string f; rest >> f;) fields.push_back(f);
  if (fields.size() < 13 || fields[0] == "Z" || fields[0] == "X") return std::nullopt;
  return ProcessStat{std::stol(fields[11]) + std::stol(fields[12])};
}

// ---- files -------------------------------------------------------------------------------

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool isShellNote(const std::string& name) {
  return name == "stty.before" || name == "stty.after" || name == "status";
}

std::map<std::string, std::string> dataFiles(const TmuxSession& s) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(s.dataDir())) {
    const std::string name = entry.path().filename().string();
    if (!isShellNote(name) && !platform::FileLock::isLockFileName(name))
      out[name] = s.readFile(name).value_or("");
  }
  return out;
}

// Every file of the data directory reads back as its kind says, and no temporary file of an
// interrupted replacement is left.
void expectFilesWhole(const TmuxSession& s) {
  platform::DiskFiles files(s.dataDir());
  for (const auto& [name, bytes] : dataFiles(s)) {
    SCOPED_TRACE(name);
    EXPECT_NE(name.rfind(".kt-tmp-", 0), 0u) << "a temporary file was left";
    const std::string stem = name.substr(0, name.find('.'));
    const std::string ext = upper(std::filesystem::path(name).extension().string());
    try {
      if (ext == ".CXX") {
        console::DataReader reader(bytes);
        reader.readString();
        EXPECT_TRUE(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n");
      } else if (ext == ".DAT") {
        const figures::LoanTerms terms = records::readTermsWhole(files, stem);
        EXPECT_GT(terms.loanAmount, 0);
      } else if (ext == ".BAL") {
        const figures::LoanBalance balance = records::readBalanceWhole(files, stem);
        EXPECT_GE(balance.nextPaymentNumber, 1);
      } else if (ext == ".LOG") {
        EXPECT_TRUE(bytes.empty() || bytes.substr(bytes.size() - 2) == "\r\n");
        records::PaymentLogReader reader(files, stem);
        while (!reader.atEnd()) reader.next();
      } else {
        ADD_FAILURE() << "a file nobody writes";
      }
    } catch (const console::Failure& f) {
      ADD_FAILURE() << "does not read back: " << f.text();
    }
  }
}

// ---- the screen --------------------------------------------------------------------------

const char* signalName(int sig) {
  return sig == SIGTERM ? "SIGTERM" : sig == SIGHUP ? "SIGHUP" : "SIGINT";
}

// ---- stop signals ------------------------------------------------------------------------

TEST(TerminalFaults, StopSignalAtAnEntryEndsQuietlyWithTheTerminalBack) {
  SKIP_WITHOUT_TMUX();
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signalName(sig));
    TmuxSession s(startCommand());
    ASSERT_TRUE(s.started());
    Journey type(s, false);  // the screens are not looked at while idle
    ASSERT_TRUE(type.restart("ktmain"));
    auto d = type.text("m");
    ASSERT_TRUE(d);
    ASSERT_EQ(d.text(5, 1, 19), "         Principal?");
    d = type.text("1234");  // half an entry
    ASSERT_TRUE(d);
    const auto before = dataFiles(s);
    const int pid = findProgram(s, "ktmain");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, sig), 0);
    e2e::expectModesRestored(s, 128 + sig);
    EXPECT_EQ(dataFiles(s), before) << "the break writes nothing";
    expectFilesWhole(s);
  }
}

// kt777o reached from ktmain, a loan SMITH set up and its first payment posted; then the
// posting screen of the second payment.
void toSecondPosting(TmuxSession& s, Journey& type) {
  ASSERT_TRUE(type.restart("ktmain"));
  ASSERT_TRUE(type.text("p", {.program = "kt777o"}));
  ASSERT_TRUE(type.text("SMITH"));
  ASSERT_TRUE(type.key("Enter"));
  ASSERT_TRUE(type.text("n"));
  for (const char* entry : {"John Smith", "First Bank", "100000", "10", "360"}) {
    ASSERT_TRUE(type.text(entry));
    ASSERT_TRUE(type.key("Enter"));
  }
  ASSERT_TRUE(type.text("a"));
  ASSERT_TRUE(type.key("Enter"));  // Express past the date
  ASSERT_TRUE(type.key("Enter"));  // the minimum payment
  ASSERT_TRUE(type.text("y"));     // written
  ASSERT_TRUE(s.readFile("SMITH.BAL"));
  ASSERT_TRUE(type.text("n"));  // no printed log: the name entry again
  // The last file worked. The new-or-existing question is answered by itself for it, after a
  // poll that would take a key typed meanwhile: wait for the date question.
  ASSERT_TRUE(type.text("'", {.row = 13, .col = 25, .text = "Change date?"}));
  const auto d = type.key("Enter");
  ASSERT_TRUE(d);
  ASSERT_EQ(d.text(11, 25, 15), "Actual payment?") << s.screenText();
}

// The moment of the signal in the second posting.
enum class Moment {
  PaymentEntry,  // at "Actual payment?"
  Question,      // at "Is this ok?", nothing written yet
  Writing,       // right after the "y" that writes: before, within or after the writes
};

struct PostingCase {
  Moment moment;
  int signal;
  int delayMs;  // from the "y" to the signal
};

void signalDuringPosting(const PostingCase& c) {
  TmuxSession s(startCommand());
  ASSERT_TRUE(s.started());
  Journey type(s, false);  // the screens are not looked at while idle
  ASSERT_NO_FATAL_FAILURE(toSecondPosting(s, type));
  const auto before = dataFiles(s);
  if (c.moment != Moment::PaymentEntry) {
    const auto d = type.key("Enter");
    ASSERT_TRUE(d);
    ASSERT_EQ(d.text(21, 28, 26), "Is this ok? (Y/N) or <Esc>");
  }
  const int pid = findProgram(s, "kt777o");
  ASSERT_GT(pid, 0);
  if (c.moment == Moment::Writing) {
    type.send("y");
    std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));  // into the writes
  }
  ASSERT_EQ(::kill(pid, c.signal), 0);
  e2e::expectModesRestored(s, 128 + c.signal);
  expectFilesWhole(s);
  const auto after = dataFiles(s);
  if (c.moment != Moment::Writing) {
    EXPECT_EQ(after, before) << "nothing is written before the answer";
    return;
  }
  // Each file is the old one or the new one; the log has at most the one line more.
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : after) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(before.count(name));
    const std::string& old = before.at(name);
    if (upper(name) == "SMITH.LOG") {
      ASSERT_EQ(bytes.substr(0, old.size()), old);
      const std::string added = bytes.substr(old.size());
      EXPECT_TRUE(added.empty() || (std::count(added.begin(), added.end(), '\n') == 1 &&
                                    added.substr(added.size() - 2) == "\r\n"))
          << added;
    } else if (upper(name) != "SMITH.BAL") {
      EXPECT_EQ(bytes, old);
    }
  }
  // The balance file names the payment after the last one logged, or the one being logged
  // until its record is there.
  platform::DiskFiles files(s.dataDir());
  figures::LoanBalance balance;
  ASSERT_NO_THROW(balance = records::readBalanceWhole(files, "SMITH"));
  const std::string& log = after.at("SMITH.LOG");
  const auto logged = static_cast<float>(std::count(log.begin(), log.end(), '\n'));
  EXPECT_TRUE(logged == 1 || logged == 2) << log;
  EXPECT_TRUE(balance.nextPaymentNumber == logged + 1 ||
              (balance.nextPaymentNumber == 2 && logged == 2))
      << balance.nextPaymentNumber << " after " << logged << " logged";
}

TEST(TerminalFaults, StopSignalDuringAPostingLeavesEveryFileWhole) {
  SKIP_WITHOUT_TMUX();
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    std::vector<PostingCase> cases = {{Moment::PaymentEntry, sig, 0}, {Moment::Question, sig, 0}};
    for (int delay : {0, 5, 15}) cases.push_back({Moment::Writing, sig, delay});
    for (const PostingCase& c : cases) {
      SCOPED_TRACE(std::string(signalName(sig)) + " at moment " +
                   std::to_string(static_cast<int>(c.moment)) + " after " +
                   std::to_string(c.delayMs) + " ms");
      signalDuringPosting(c);
    }
  }
}

// ---- resizing ----------------------------------------------------------------------------

TEST(TerminalFaults, ResizeStormKeepsTheEntryAndTheScreen) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(startCommand());
  ASSERT_TRUE(s.started());
  Journey type(s);
  ASSERT_TRUE(type.restart("ktmain"));
  ASSERT_TRUE(type.text("m"));
  ASSERT_TRUE(type.text("12345"));  // half an entry
  const int pid = findProgram(s, "ktmain");
  ASSERT_GT(pid, 0);

  // 100 sizes: too small in either direction or both, larger, exactly right; the last 80x25.
  const std::pair<int, int> sizes[] = {{60, 20}, {120, 40}, {79, 25}, {80, 24}, {81, 26},
                                       {20, 5},  {200, 60}, {80, 25}, {100, 25}, {80, 10}};
  for (int i = 0; i < 99; ++i) {
    const auto [width, height] = sizes[static_cast<std::size_t>(i) % std::size(sizes)];
    s.resize(width, height);
  }
  s.resize(80, 25);

  const auto d = s.readDump();
  ASSERT_TRUE(d);
  EXPECT_TRUE(s.waitFor([&] { return paneShows(s, *d); })) << s.screenText();
  EXPECT_TRUE(statOf(pid)) << "the program is still there";
  e2e::expectPaneShows(s, *d);

  // The entry went on where it was: its keys and the next one.
  auto next = type.key("Enter");
  ASSERT_TRUE(next) << s.screenText();
  EXPECT_EQ(next.text(5, 1, 35), "         Principal:      12,345.00 ");
  EXPECT_EQ(next.text(6, 1, 19), "  Percent Interest?");
  e2e::expectPaneShows(s, next);
}

// ---- the terminal closed -----------------------------------------------------------------

// The program is told by the hang-up signal (same session as the terminal) or, in a session
// of its own, only finds its terminal gone.
TEST(TerminalFaults, ClosedTerminalEndsTheProgramWithoutSpinning) {
  SKIP_WITHOUT_TMUX();
  for (const bool ownSession : {false, true}) {
    SCOPED_TRACE(ownSession ? "own session" : "the terminal's session");
    TmuxSession s(startCommand(
        "ktmain", {.prefix = ownSession ? "exec setsid -w " : "exec ", .modeCheck = false}));
    ASSERT_TRUE(s.started());
    Journey type(s, false);  // the screens are not looked at while idle
    ASSERT_TRUE(type.restart("ktmain"));
    ASSERT_TRUE(type.text("m"));
    const int program = findProgram(s, "ktmain");
    ASSERT_GT(program, 0);
    const auto before = dataFiles(s);
    const auto start = statOf(program);
    ASSERT_TRUE(start);

    const auto t0 = std::chrono::steady_clock::now();
    s.killServer();
    std::optional<ProcessStat> last = start;
    const bool gone = s.waitFor(
        [&] {
          auto now = statOf(program);
          if (now) last = now;
          return !now;
        },
        std::chrono::seconds(5));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_TRUE(gone) << "still running after " << seconds << " s";
    const double cpu = static_cast<double>(last->ticks - start->ticks) /
                       static_cast<double>(::sysconf(_SC_CLK_TCK));
    EXPECT_LT(cpu, 0.5 * seconds + 0.05) << "busy " << cpu << " s of " << seconds << " s";
    if (!gone) ::kill(program, SIGKILL);
    EXPECT_EQ(dataFiles(s), before);
    expectFilesWhole(s);
  }
}

}  // namespace
