// A posting cut off by SIGKILL just before each call that changes the disk: the real program
// code runs in a separate process (tests/e2e/tools/posting_crash), the files it leaves are then
// opened as the next run opens them, and the next run's posting is checked.
//
// A posting writes, in this order: the terms file (a new loan only), the log line (the commit
// point: one write, then fsync), the balance file naming the next number, kt1036.cxx. Each
// rewrite is a temporary file, fsync and rename. So a cut leaves one of two loans, never a
// third: before the log line is written the payment is not posted and every loan file is as it
// was (a new loan may have its terms file, which does not open without a balance); once the
// line is written the payment is posted, and when the balance file had not followed yet the
// next opening brings it up from the line. Either way the next run posts the next payment
// once: nothing is lost, nothing is posted twice, no file fails to read.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/disk_files.h"
#include "records/loan_files.h"
#include "records/loan_posting.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace kt::test {
namespace {

namespace fs = std::filesystem;
using platform::DiskFiles;
using namespace records;
using namespace figures;

// Name -> bytes of the files a program can see (temporary files left out).
using Snapshot = std::map<std::string, std::string>;

bool isTemp(const std::string& name) { return name.rfind(console::Files::kTempPrefix, 0) == 0; }

class TempDir : public kt::test::ScratchDir {
 public:
  TempDir() : ScratchDir("kt-crash") {}
};

std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Snapshot snapshotOf(const fs::path& dir) {
  Snapshot s;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && !isTemp(name)) s[name] = contentOf(e.path());
  }
  return s;
}

int tempFilesIn(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += isTemp(e.path().filename().string());
  return n;
}

void restore(const fs::path& dir, const Snapshot& s) {
  for (const auto& [name, bytes] : s) std::ofstream(dir / name, std::ios::binary) << bytes;
}

// One call of the trace: "open"/"write"/"fsync"/"rename"/"unlink", its file, a rename's target.
struct Call {
  std::string kind, file, to;
};

struct ToolRun {
  bool killed = false;
  int exitCode = -1;
  std::vector<Call> calls;
};

std::vector<Call> parseTrace(const std::string& text) {
  std::vector<Call> calls;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string number;
    Call c;
    words >> number >> c.kind >> c.file >> c.to;
    calls.push_back(c);
  }
  return calls;
}

// Runs the tool on `dir`, killed before the stop-th counted call (0: never), bounded in time.
ToolRun runPosting(const fs::path& dir, long stop, const std::string& keysBefore,
               const std::string& keysArmed, const std::string& program = "") {
  TempDir out;
  const std::string tracePath = (out.path() / "trace").string();
  const std::string tool = std::string(KT_BIN_DIR) + "/posting_crash";
  std::vector<std::string> args = {tool, dir.string(), std::to_string(stop), keysBefore, keysArmed};
  if (!program.empty()) args.push_back(program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, tracePath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ToolRun run;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << tool;
    return run;
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "posting_crash did not finish (stop " << stop << ")";
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.calls = parseTrace(contentOf(tracePath));
  return run;
}

// The file a call changes as the programs see it: a rename puts a whole file in place, a write
// to a file that is not temporary is the log line.
std::optional<std::string> changedBy(const Call& c) {
  if (c.kind == "rename") return c.to;
  if (c.kind == "write" && !isTemp(c.file)) return c.file;
  return std::nullopt;
}

std::string controlLine(const std::string& text) { return text + "\r\n"; }

// The control files as kt777o finds them when ktmain started it.
Snapshot controlFiles(const std::string& lastFile) {
  return {{"KT1030.CXX", controlLine("")},      {"KT1031.CXX", controlLine("")},
          {"KT1032.CXX", controlLine("")},      {"KT1033.CXX", controlLine("KTLINK")},
          {"KT1034.CXX", controlLine(" 1 ")},   {"KT1035.CXX", controlLine("")},
          {"kt1036.cxx", controlLine(lastFile)}};
}

const char* const kName = "SMITH";
const std::string kDat = "SMITH.DAT", kBal = "SMITH.BAL", kLog = "SMITH.LOG";
const std::string kTermsBytes = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
// Typed at the file screen: the loan opened as existing, Express, the default amount. The
// posting itself is the "y" at "Is this ok?".
const std::string kExistingKeys = "SMITH\re\r\r";
const std::string kNewLoanKeys = "SMITH\rnJohn Smith\rFirst Bank\r100000\r10\r360\ra\r\r";

int loanTempsIn(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string leaf = e.path().filename().string();
    n += leaf.rfind(std::string(console::Files::kTempPrefix) + "smith.", 0) == 0;
  }
  return n;
}

// existing's entries up to the name, and the name that sets the loan up.
const std::string kSetUpKeys = " JOHN SMITH\rFIRST BANK\r100000\r9.5\r360\r24\r06-01-94\r95432.17\r";
const std::string kSetUpName = "SMITH\r";

// The loan's own files (not the control files, not the temporaries).
Snapshot loanFilesOf(const Snapshot& s) {
  Snapshot loan;
  for (const std::string& f : {kDat, kBal, kLog})
    if (s.count(f)) loan[f] = s.at(f);
  return loan;
}

// No loan is left under the name: what the cut left goes at the next opening (kt777o's E),
// and existing then takes the name and sets the loan up whole.
void expectTheNameFree(const fs::path& dir) {
  {
    DiskFiles files(dir);
    clearHalfMadeLoan(files, kName);
    EXPECT_EQ(presenceOf(files, kName), Presence::Absent);
    EXPECT_THROW(openLoanFiles(files, kName), FileFailure);
  }
  EXPECT_EQ(loanTempsIn(dir), 0);
  const ToolRun setUp = runPosting(dir, 0, kSetUpKeys, kSetUpName, "existing");
  EXPECT_EQ(setUp.exitCode, 0);
  DiskFiles files(dir);
  EXPECT_EQ(presenceOf(files, kName), Presence::OnFile);
  try {
    EXPECT_EQ(openLoanFiles(files, kName).balance.nextPaymentNumber, 25);
  } catch (const FileFailure& f) {
    ADD_FAILURE() << "existing's set-up after the cut does not open: " << f.where() << ": "
                  << f.text();
  }
}

struct Scenario {
  const char* title;
  Snapshot before;  // the directory when the posting starts
  std::string keys;
  std::vector<std::string> writes;  // the files the posting changes, in order
};

std::vector<PaymentRecord> logOf(const fs::path& dir) {
  DiskFiles files(dir);
  PaymentLogReader reader(files, kName);
  std::vector<PaymentRecord> lines;
  while (!reader.atEnd()) lines.push_back(reader.next());
  return lines;
}


// The next run posts the payment the balance names, on the balance it holds, after every line.
void expectNextPosting(const fs::path& dir, const OpenedLoan& opened) {
  const std::vector<PaymentRecord> before = logOf(dir);
  const std::string logBytes = snapshotOf(dir).count(kLog) ? snapshotOf(dir).at(kLog) : "";
  const ToolRun next = runPosting(dir, 0, kExistingKeys, "y");
  ASSERT_FALSE(next.killed);
  ASSERT_EQ(next.exitCode, 0);
  EXPECT_EQ(snapshotOf(dir).at(kLog).substr(0, logBytes.size()), logBytes);
  const std::vector<PaymentRecord> after = logOf(dir);
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.back().paymentNumber, opened.balance.nextPaymentNumber);
  EXPECT_EQ(after.back().interestApplied, opened.balance.currentBalance * 10 / 1200);
  DiskFiles files(dir);
  const OpenedLoan reopened = openLoanFiles(files, kName);
  EXPECT_FALSE(reopened.rolledForward);
  EXPECT_EQ(reopened.balance.nextPaymentNumber, opened.balance.nextPaymentNumber + 1);
  EXPECT_EQ(reopened.balance.currentBalance, after.back().newBalance);
}

// Returns the number of cuts that left the payment posted.
int cutAtEveryCall(const Scenario& sc, bool rerun) {
  SCOPED_TRACE(sc.title);
  // The posting run whole: its calls and the files it leaves.
  TempDir whole;
  restore(whole.path(), sc.before);
  const ToolRun full = runPosting(whole.path(), 0, sc.keys, "y");
  EXPECT_FALSE(full.killed);
  EXPECT_EQ(full.exitCode, 0);
  const Snapshot done = snapshotOf(whole.path());
  EXPECT_EQ(tempFilesIn(whole.path()), 0);
  std::vector<std::string> written;
  std::size_t logWrite = 0;  // the call that writes the log line
  for (std::size_t i = 0; i < full.calls.size(); ++i) {
    if (const auto f = changedBy(full.calls[i])) {
      written.push_back(*f);
      if (*f == kLog) logWrite = i + 1;
    }
  }
  EXPECT_EQ(written, sc.writes);
  const std::vector<PaymentRecord> posted = logOf(whole.path());
  const std::size_t linesBefore = sc.before.count(kLog) ? posted.size() - 1 : 0;

  int postedCuts = 0;
  const std::size_t count = full.calls.size();
  for (std::size_t stop = 1; stop <= count + 1; ++stop) {
    SCOPED_TRACE("killed before call " + std::to_string(stop) + " of " + std::to_string(count));
    TempDir dir;
    restore(dir.path(), sc.before);
    const ToolRun cut = runPosting(dir.path(), static_cast<long>(stop), sc.keys, "y");
    if (stop > count) {  // no call left to be killed at
      EXPECT_FALSE(cut.killed);
      EXPECT_EQ(snapshotOf(dir.path()), done);
      break;
    }
    EXPECT_TRUE(cut.killed) << "exit " << cut.exitCode;
    EXPECT_EQ(cut.calls.size(), stop - 1);
    EXPECT_LE(tempFilesIn(dir.path()), 1);
    const Snapshot left = snapshotOf(dir.path());
    const bool lineWritten = stop > logWrite;

    // The next opening: the posted loan, or the loan as before.
    DiskFiles files(dir.path());
    std::optional<OpenedLoan> opened;
    std::string refused;
    try {
      opened = openLoanFiles(files, kName);
    } catch (const FileFailure& f) {
      refused = f.where() + ": " + f.text();
    }
    files.finishAhead();  // as the program's next wait for a key does
    EXPECT_EQ(loanTempsIn(dir.path()), 0);
    const std::vector<PaymentRecord> lines = logOf(dir.path());
    if (lineWritten) {
      ++postedCuts;
      if (!opened || lines.size() != posted.size()) {
        ADD_FAILURE() << "posted, but the loan opens as: " << refused << ", " << lines.size()
                      << " lines";
        continue;
      }
      EXPECT_EQ(snapshotOf(dir.path()).at(kLog), done.at(kLog));
      EXPECT_EQ(opened->balance.nextPaymentNumber, posted.back().paymentNumber + 1);
      EXPECT_EQ(opened->balance.currentBalance, posted.back().newBalance);
      const bool balanceFollowed = left.count(kBal) && left.at(kBal) == done.at(kBal);
      EXPECT_EQ(opened->rolledForward, !balanceFollowed);
      EXPECT_EQ(opened->terms.loanAmount, 100000);
    } else {
      EXPECT_EQ(lines.size(), linesBefore);
      for (const std::string& f : {kBal, kLog}) {
        if (sc.before.count(f)) {
          EXPECT_EQ(left.at(f), sc.before.at(f)) << f;
        } else if (left.count(f)) {  // the log may have been created, with no line yet
          EXPECT_TRUE(f == kLog && left.at(f).empty()) << f;
        }
      }
      if (sc.before.count(kBal)) {
        if (!opened) {
          ADD_FAILURE() << "not posted, and the loan does not open: " << refused;
          continue;
        }
        EXPECT_FALSE(opened->rolledForward);
        EXPECT_EQ(opened->balance.nextPaymentNumber, posted.back().paymentNumber);
      } else {
        EXPECT_FALSE(opened) << "a new loan before its log line does not open";
        expectTheNameFree(dir.path());
      }
    }
    if (rerun && opened) expectNextPosting(dir.path(), *opened);
  }
  return postedCuts;
}

// Payment 3 of a loan with two payments logged, posted after working on another loan.
TEST(CrashSafety, APostingCutAtAnyCallIsPostedOnceOrNotAtAll) {
  TempDir history;
  Snapshot seed = controlFiles(kName);
  seed[kDat] = kTermsBytes;
  seed[kBal] = " 1 \r\n 100000 \r\n03-15-94\r\n 0 \r\n";
  seed[kLog] = "";
  restore(history.path(), seed);
  for (int posting = 1; posting <= 2; ++posting) {
    const ToolRun r = runPosting(history.path(), 0, kExistingKeys, "y");
    ASSERT_FALSE(r.killed);
    ASSERT_EQ(r.exitCode, 0);
  }
  Snapshot before = snapshotOf(history.path());
  before["kt1036.cxx"] = controlLine("JONES");
  ASSERT_EQ(logOf(history.path()).size(), 2u);
  const int posted = cutAtEveryCall(
      {"existing loan, payment 3", before, kExistingKeys, {kLog, kBal, "kt1036.cxx"}}, true);
  EXPECT_GT(posted, 0);
}

// The first posting of a new loan creates the terms, log and balance files: cut before its
// log line it leaves no loan, and the name is free again. The same over what an earlier cut
// set-up left.
TEST(CrashSafety, TheFirstPostingOfANewLoanCutAtAnyCall) {
  Snapshot leftover = controlFiles("");
  leftover[kDat] = "Old\r\nBa";
  leftover[kLog] = "";
  for (const Scenario& sc :
       {Scenario{"new loan, payment 1", controlFiles(""), kNewLoanKeys,
                 {kDat, kLog, kBal, "kt1036.cxx"}},
        Scenario{"new loan over a cut set-up", leftover, kNewLoanKeys,
                 {kDat, kLog, kBal, "kt1036.cxx"}}})
    EXPECT_GT(cutAtEveryCall(sc, false), 0);
}

// existing's set-up cut before each call that changes the disk: a loan that opens on the
// payment after those paid, or none and the name free for existing again.
TEST(CrashSafety, ExistingsSetUpCutAtAnyCallLeavesAWholeLoanOrNone) {
  TempDir whole;
  restore(whole.path(), controlFiles(""));
  const ToolRun full = runPosting(whole.path(), 0, kSetUpKeys, kSetUpName, "existing");
  ASSERT_FALSE(full.killed);
  ASSERT_EQ(full.exitCode, 0);
  const Snapshot done = loanFilesOf(snapshotOf(whole.path()));
  std::vector<std::string> written;
  for (const Call& c : full.calls)
    if (const auto f = changedBy(c)) written.push_back(*f);
  EXPECT_EQ(written, (std::vector<std::string>{kDat, kBal}));  // the log is made empty
  int whole_loans = 0;
  for (std::size_t stop = 1; stop <= full.calls.size(); ++stop) {
    SCOPED_TRACE("killed before call " + std::to_string(stop) + " of " +
                 std::to_string(full.calls.size()) + " (" + full.calls[stop - 1].kind + " " +
                 full.calls[stop - 1].file + ")");
    TempDir dir;
    restore(dir.path(), controlFiles(""));
    const ToolRun cut = runPosting(dir.path(), static_cast<long>(stop), kSetUpKeys, kSetUpName,
                                   "existing");
    EXPECT_TRUE(cut.killed);
    DiskFiles files(dir.path());
    if (presenceOf(files, kName) != Presence::OnFile) {
      expectTheNameFree(dir.path());
      EXPECT_EQ(loanFilesOf(snapshotOf(dir.path())), done);
      continue;
    }
    ++whole_loans;
    try {
      const OpenedLoan opened = openLoanFiles(files, kName);
      EXPECT_EQ(opened.balance.nextPaymentNumber, 25);
      EXPECT_FALSE(opened.rolledForward);
    } catch (const FileFailure& f) {
      ADD_FAILURE() << "the cut set-up does not open: " << f.where() << ": " << f.text();
    }
    const Snapshot left = loanFilesOf(snapshotOf(dir.path()));
    EXPECT_EQ(left.at(kDat), done.at(kDat));
    EXPECT_EQ(left.at(kBal), done.at(kBal));
  }
  EXPECT_GT(whole_loans, 0);
}

}  // namespace
}  // namespace kt::test
