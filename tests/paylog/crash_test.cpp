// A posting cut off by SIGKILL just before each call that changes the disk: the real program
// code runs in a separate process (tests/e2e/tools/posting_crash), the files it leaves are then
// read with the loan file readers, and the next run's posting is checked.
//
// A posting writes, in this order: kt1036.cxx, the terms file, the balance file naming this
// payment's number, the log line, the balance file naming the next number. Each rewrite is a
// temporary file, fsync and rename, the log line one write; so a cut leaves the loan files
// exactly as after some whole number of these writes (plus at most one hidden temporary file,
// which listings leave out and nothing reads). For payment k of a loan whose log has k-1 lines:
//  - cut before the first balance rewrite: the loan files as before (kt1036.cxx may already
//    name the loan). The payment is not posted; the next run posts it as payment k.
//  - cut after the first balance rewrite, before the log line: the balance file holds the
//    balance after payment k and still k as the next number; the log has no line k. The next
//    run posts payment k again on that lowered balance: posted again, the payment comes off the
//    balance twice and is logged once.
//  - cut after the log line, before the second balance rewrite: the log has line k and the
//    balance file agrees with it but still names k as the next number. The next run posts
//    another payment k: the log then holds two lines k whose balances follow on each other.
//  - cut after the second balance rewrite: the posting is complete.
// For the first posting of a loan set up in kt777o, a cut before the first balance rewrite
// leaves kt1036.cxx naming the loan, maybe its terms file, and no balance file: opened as an
// existing loan it has a balance of 0, so "CONTRACT PAID" (Y there would log a payment 0 at a
// balance of 0); the user leaves with Esc and sets the loan up again as new.
// The two in-between states are the price of the order of the writes; nothing earlier is ever
// lost or torn, and no file fails to read.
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

#include "console/files.h"
#include "paylog/loan_files.h"

extern char** environ;

namespace kt::test {
namespace {

namespace fs = std::filesystem;
using console::Files;
using namespace paylog;

// Name -> bytes of the files a program can see (temporary files left out).
using Snapshot = std::map<std::string, std::string>;

bool isTemp(const std::string& name) { return name.rfind(Files::kTempPrefix, 0) == 0; }

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "kt-crash-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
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
               const std::string& keysArmed) {
  TempDir out;
  const std::string tracePath = (out.path() / "trace").string();
  const std::string tool = std::string(KT_BIN_DIR) + "/posting_crash";
  std::vector<std::string> args = {tool, dir.string(), std::to_string(stop), keysBefore, keysArmed};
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

// The file a call changes as the programs see it: opening the log creates it empty when it is
// missing, a rename puts a whole file in place, a write to a file that is not temporary is the
// log line.
std::optional<std::string> changedBy(const Call& c) {
  if (c.kind == "open" && !isTemp(c.file)) return c.file;
  if (c.kind == "rename") return c.to;
  if (c.kind == "write" && !isTemp(c.file)) return c.file;
  return std::nullopt;
}

// Whether the call completes one of the posting's five writes.
bool completesWrite(const Call& c) { return c.kind != "open" && changedBy(c).has_value(); }

// The loan as the programs read it; each file read only when it is there, every read must work.
struct Loan {
  std::string lastFile;
  std::optional<LoanTerms> terms;
  std::optional<LoanBalance> balance;
  std::vector<PaymentRecord> log;
};

Loan readLoan(const fs::path& dir, const std::string& name) {
  Files files(dir);
  Loan loan;
  loan.lastFile = readLastFileWorked(files);
  if (files.exists(name + ".DAT")) readTerms(files, name, loan.terms.emplace());
  if (files.exists(name + ".BAL")) readBalance(files, name, loan.balance.emplace());
  if (files.exists(name + ".LOG")) {
    PaymentRecordReader reader(files, name);
    while (!reader.atEnd()) reader.next(loan.log.emplace_back());
  }
  return loan;
}

std::string balanceBytes(const LoanBalance& b) {
  TempDir scratch;
  Files files(scratch.path());
  writeBalance(files, "X", b);
  return contentOf(scratch.path() / "X.BAL");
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
const std::string kTermsBytes = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
// Typed at the file screen: the loan opened as existing, Express, the default amount. The
// posting itself is the "y" at "Is this ok?".
const std::string kExistingKeys = "SMITH\re\r\r";
const std::string kNewLoanKeys = "SMITH\rnJohn Smith\rFirst Bank\r100000\r10\r360\ra\r\r";

struct Scenario {
  const char* title;
  Snapshot before;  // the directory when the posting starts
  std::string keys;
  bool rerun;  // post the next payment after each cut
};

// The balance and the log of one cut, read as the next run will read them: agreeing, or in one
// of the two states between the balance rewrites.
void expectBalanceAndLog(const Loan& loan, int writesDone, const LoanBalance& finalBalance) {
  if (!loan.balance) return;  // a new loan before its first balance file
  const LoanBalance& b = *loan.balance;
  const float lastNumber = loan.log.empty() ? 0.0f : loan.log.back().paymentNumber;
  const double lastBalance = loan.log.empty() ? loan.terms->loanAmount : loan.log.back().newBalance;
  switch (writesDone) {
    case 3:  // the balance is ahead of the log
      EXPECT_EQ(b.nextPaymentNumber, lastNumber + 1);
      EXPECT_EQ(b.currentBalance, finalBalance.currentBalance);
      EXPECT_NE(b.currentBalance, lastBalance);
      break;
    case 4:  // the log line is in, the number not yet moved on
      EXPECT_EQ(b.nextPaymentNumber, lastNumber);
      EXPECT_EQ(b.currentBalance, lastBalance);
      break;
    default:
      EXPECT_EQ(b.nextPaymentNumber, lastNumber + 1);
      EXPECT_EQ(b.currentBalance, lastBalance);
  }
}

// The next run posts the payment the balance file names, on the balance it holds, after every
// line that was there.
void expectNextPosting(const fs::path& dir, const Snapshot& cut, const Loan& atCut) {
  const ToolRun next = runPosting(dir, 0, kExistingKeys, "y");
  ASSERT_FALSE(next.killed);
  ASSERT_EQ(next.exitCode, 0);
  const Snapshot after = snapshotOf(dir);
  const std::string logFile = std::string(kName) + ".LOG";
  EXPECT_EQ(after.at(logFile).substr(0, cut.at(logFile).size()), cut.at(logFile));
  Loan loan;
  ASSERT_NO_THROW(loan = readLoan(dir, kName));
  ASSERT_EQ(loan.log.size(), atCut.log.size() + 1);
  const PaymentRecord& posted = loan.log.back();
  EXPECT_EQ(posted.paymentNumber, atCut.balance->nextPaymentNumber);
  EXPECT_EQ(posted.interestApplied, atCut.balance->currentBalance * 10 / 1200);
  EXPECT_EQ(loan.balance->nextPaymentNumber, atCut.balance->nextPaymentNumber + 1);
  EXPECT_EQ(loan.balance->currentBalance, posted.newBalance);
}

void cutAtEveryCall(const Scenario& sc) {
  SCOPED_TRACE(sc.title);
  // The posting run whole: its calls and the files it leaves.
  TempDir whole;
  restore(whole.path(), sc.before);
  const ToolRun full = runPosting(whole.path(), 0, sc.keys, "y");
  ASSERT_FALSE(full.killed);
  ASSERT_EQ(full.exitCode, 0);
  const Snapshot done = snapshotOf(whole.path());
  EXPECT_EQ(tempFilesIn(whole.path()), 0);

  const std::string name = kName;
  std::vector<std::string> written;
  for (const Call& c : full.calls)
    if (completesWrite(c)) written.push_back(*changedBy(c));
  ASSERT_EQ(written, (std::vector<std::string>{"kt1036.cxx", name + ".DAT", name + ".BAL",
                                               name + ".LOG", name + ".BAL"}));

  // The directory after each change: before the posting, then each file as the change leaves
  // it. The first balance rewrite is the only version that the end does not show.
  Loan finished;
  ASSERT_NO_THROW(finished = readLoan(whole.path(), name));
  LoanBalance between = *finished.balance;
  between.nextPaymentNumber -= 1;
  std::vector<Snapshot> states(1, done);
  for (const std::string& f : written) {
    if (sc.before.count(f))
      states[0][f] = sc.before.at(f);
    else
      states[0].erase(f);
  }
  int balanceWrites = 0;
  for (const Call& c : full.calls) {
    const auto f = changedBy(c);
    if (!f) continue;
    Snapshot s = states.back();
    if (c.kind == "open")
      s.emplace(*f, "");  // a missing log is created empty
    else if (*f == name + ".BAL" && ++balanceWrites == 1)
      s[*f] = balanceBytes(between);
    else
      s[*f] = done.at(*f);
    states.push_back(s);
  }
  ASSERT_EQ(states.back(), done);

  const std::size_t count = full.calls.size();
  for (std::size_t stop = 1; stop <= count + 1; ++stop) {
    SCOPED_TRACE("killed before call " + std::to_string(stop) + " of " + std::to_string(count));
    TempDir dir;
    restore(dir.path(), sc.before);
    const ToolRun cut = runPosting(dir.path(), static_cast<long>(stop), sc.keys, "y");
    const Snapshot left = snapshotOf(dir.path());
    if (stop > count) {  // no call left to be killed at
      EXPECT_FALSE(cut.killed);
      EXPECT_EQ(left, done);
      break;
    }
    ASSERT_TRUE(cut.killed) << "exit " << cut.exitCode;
    ASSERT_EQ(cut.calls.size(), stop - 1);
    std::size_t changes = 0;
    int writesDone = 0;
    for (std::size_t i = 0; i + 1 < stop; ++i) {
      EXPECT_EQ(cut.calls[i].kind, full.calls[i].kind);
      changes += changedBy(full.calls[i]).has_value();
      writesDone += completesWrite(full.calls[i]);
    }
    EXPECT_EQ(left, states[changes]) << writesDone << " of the five writes done";
    EXPECT_LE(tempFilesIn(dir.path()), 1);
    Loan loan;
    ASSERT_NO_THROW(loan = readLoan(dir.path(), name));
    expectBalanceAndLog(loan, writesDone, *finished.balance);
    if (sc.rerun) expectNextPosting(dir.path(), left, loan);
  }
}

// Payment 3 of a loan with two payments logged, posted after working on another loan.
TEST(CrashSafety, APostingCutAtAnyCallLeavesEveryFileWholeAndLosesNothingEarlier) {
  TempDir history;
  Snapshot seed = controlFiles(kName);
  seed[std::string(kName) + ".DAT"] = kTermsBytes;
  seed[std::string(kName) + ".BAL"] = " 1 \r\n 100000 \r\n03-15-94\r\n 0 \r\n";
  seed[std::string(kName) + ".LOG"] = "";
  restore(history.path(), seed);
  for (int posting = 1; posting <= 2; ++posting) {
    const ToolRun r = runPosting(history.path(), 0, kExistingKeys, "y");
    ASSERT_FALSE(r.killed);
    ASSERT_EQ(r.exitCode, 0);
  }
  Snapshot before = snapshotOf(history.path());
  before["kt1036.cxx"] = controlLine("JONES");
  Loan loan;
  ASSERT_NO_THROW(loan = readLoan(history.path(), kName));
  ASSERT_EQ(loan.log.size(), 2u);
  ASSERT_EQ(loan.balance->nextPaymentNumber, 3.0f);
  cutAtEveryCall({"existing loan, payment 3", before, kExistingKeys, true});
}

// The first posting of a new loan creates the terms, balance and log files.
TEST(CrashSafety, TheFirstPostingOfANewLoanCutAtAnyCall) {
  cutAtEveryCall({"new loan, payment 1", controlFiles(""), kNewLoanKeys, false});
}

}  // namespace
}  // namespace kt::test
