// Bad input gets one plain line on standard error, exit status 1 for the data and 2 for the
// way ktexport was called, and no output: a damaged loan file is named with its line, a loan
// whose files do not agree is refused, a loan held by a writer is waited for briefly. The
// loans listing names such a loan the same way and lists the others.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_lock.h"
#include "tests/export/export_fixture.h"
#include "tests/support/scratch_dir.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;

const std::string kTerms = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
// This agrees with a log of kLine1 and kLine2: 3 is the next payment number after payment 2,
// 99911.15 the balance that payment leaves, and 04/15/94 its date. A case that changes one of the
// three, or the log alone, makes the files disagree.
const std::string kBalance = " 3 \r\n 99911.15 \r\n04/15/94\r\n 0 \r\n";
// Eight items: payment number, date as 31594 for 3/15/94, rate, payment, interest, principal, new
// balance, and a date again. The interest is 100000 * 10 / 1200 = 833.33, the principal 877.57 -
// 833.33 = 44.24, and the balance 100000 - 44.24 = 99955.76.
const std::string kLine1 =
    " 1             31594         10            877.5715700887988           833.3333333333334"
    "            44.24000000000001           99955.75999999999           31594\r\n";
// This continues from kLine1: 99955.76 * 10 / 1200 gives 832.96 interest, 877.57 less that gives
// 44.61 principal, and 99955.76 - 44.61 = 99911.15. Changing a figure in either line breaks a sum
// some case relies on.
const std::string kLine2 =
    " 2             41594         10            877.5715700887988           832.9646666666666"
    "            44.61         99911.15      41594\r\n";

// The listing prints this line even when it has no loan to show, so a refused loan and an empty
// directory both leave exactly this on standard output.
const std::string kHeader =
    "name,borrower,lender,amount_financed,rate,term,next_payment,balance,last_payment_date\r\n";

// One damaged loan and the single message it must give. An empty terms, balance or log string
// stands for a file that is absent, not for a file of no bytes, because writeLoan skips it.
struct Case {
  const char* what;
  std::string terms, balance, log;
  const char* message;  // after "ktexport: "
};

// Gives each test a fresh harness with a prepared data directory, and the two checks that most
// tests share: a command refused outright, and a listing that goes on without the loan.
class BadInputTest : public ::testing::Test {
 protected:
  BadInputTest() { prepareDataDirectory(h); }
  void writeLoan(const std::string& terms, const std::string& balance, const std::string& log) {
    // All three files go first, so a file left by the previous case cannot stand in for one this
    // case means to be missing.
    for (const char* f : {"SMITH.DAT", "SMITH.BAL", "SMITH.LOG"}) h.removeFile(f);
    if (!terms.empty()) h.writeFile("SMITH.DAT", terms);
    if (!balance.empty()) h.writeFile("SMITH.BAL", balance);
    if (!log.empty()) h.writeFile("SMITH.LOG", log);
  }
  // Compares the whole of standard error, so a second message or a missing line end fails as well
  // as wrong wording. The caller leaves out the "ktexport: " prefix and the final newline.
  void expectRefused(const std::vector<std::string>& args, int status, const std::string& message) {
    const Exported e = exportIn(h.dir(), args);
    EXPECT_EQ(e.status, status);
    EXPECT_EQ(e.err, "ktexport: " + message + "\n");
    EXPECT_EQ(e.out, "");
  }
  // The listing of a directory whose one loan is left out: the header alone.
  void expectLeftOut(const std::string& message) {
    // Unlike a refused log command, the listing still writes its header. Status 1 is then what
    // tells a script that a loan was left out.
    const Exported e = exportIn(h.dir(), {"loans"});
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err, "ktexport: " + message + "\n");
    EXPECT_EQ(e.out, kHeader);
  }
  Harness h;
};

TEST_F(BadInputTest, DamagedOrDisagreeingFilesNameTheFileAndLine) {
  // Cuts kLine2 just before its balance, which leaves six of the eight items. The line still
  // starts like a good one, so only the count of items gives it away.
  const std::string cut = kLine2.substr(0, kLine2.find("99911.15"));
  std::string bad = kLine1;
  // 17 is the length of 877.5715700887988, so the whole payment is replaced by 877.57x and the
  // line keeps its eight items. The fault is then the item itself and not the number of them.
  bad.replace(bad.find("877.5715700887988"), 17, "877.57x");
  const std::vector<Case> cases = {
      {"a line cut short", kTerms, kBalance, kLine1 + cut + "\r\n",
       "SMITH.LOG line 2: Input past end of file"},
      {"a blank line inside", kTerms, kBalance, kLine1 + "\r\n" + kLine2,
       "SMITH.LOG line 2: Input past end of file"},
      {"no number", kTerms, kBalance, bad + kLine2,
       "SMITH.LOG line 1: an item that is not a number"},
      {"two numbers on a line", "John Smith\r\nFirst Bank\r\n 100 000 \r\n 10 \r\n 360 \r\n",
       kBalance, kLine1 + kLine2, "SMITH.DAT line 3: more items than the line should hold"},
      {"an item too many", kTerms, kBalance,
       kLine1 + kLine2.substr(0, kLine2.size() - 2) + ", 7\r\n",
       "SMITH.LOG line 2: more items than the line should hold"},
      {"no terms", "", kBalance, kLine1 + kLine2, "SMITH.DAT: File not found"},
      {"terms running past their layout", kTerms + " 7 \r\n\r\n", kBalance, kLine1 + kLine2,
       "SMITH.DAT line 6: more lines than the file should hold"},
      {"terms cut short", "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n", kBalance,
       kLine1 + kLine2, "SMITH.DAT line 5: Input past end of file"},
      {"a comma in an unquoted name", "Smith, John\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n",
       kBalance, kLine1 + kLine2, "SMITH.DAT line 1: more items than the line should hold"},
      {"a balance file of two lines", kTerms, " 3 \r\n 99911.15 \r\n", kLine1 + kLine2,
       "SMITH.BAL line 3: Input past end of file"},
      {"the balance file one posting ahead", kTerms, " 3 \r\n 99866.17 \r\n05/15/94\r\n 0 \r\n",
       kLine1 + kLine2,
       "SMITH.BAL line 2: the balance 99866.17 is not the 99911.15 that SMITH.LOG ends with"},
      {"the log one line ahead", kTerms, " 2 \r\n 99911.15 \r\n04/15/94\r\n 0 \r\n",
       kLine1 + kLine2,
       "SMITH.BAL line 1: the next payment number 2 does not follow payment 2, the last in "
       "SMITH.LOG"},
      {"a balance that does not follow", kTerms, kBalance,
       kLine1 + " 2             41594         10            877.57        832.96        44.61"
                "         99900         41594\r\n",
       "SMITH.LOG line 2: the new balance 99900.00 is not the 99955.76 before it less the "
       "principal 44.61"},
      {"a split that does not add up", kTerms, kBalance,
       kLine1 + " 2             41594         10            877.57        832.96        44.62"
                "         99911.14      41594\r\n",
       "SMITH.LOG line 2: the interest 832.96 and the principal 44.62 do not add up to the "
       "payment 877.57"},
      {"a date of the balance file that is none", kTerms,
       " 3 \r\n 99911.15 \r\n13/15/94\r\n 0 \r\n", kLine1 + kLine2,
       "SMITH.BAL line 3: the date of the last payment 13/15/94 is not the 1994-04-15 that "
       "SMITH.LOG ends with"},
      {"the balance file dated other than the log's last line", kTerms,
       " 3 \r\n 99911.15 \r\n07/04/76\r\n 0 \r\n", kLine1 + kLine2,
       "SMITH.BAL line 3: the date of the last payment 1976-07-04 is not the 1994-04-15 that "
       "SMITH.LOG ends with"},
      {"no date in the balance file after a payment", kTerms,
       " 3 \r\n 99911.15 \r\n        \r\n 0 \r\n", kLine1 + kLine2,
       "SMITH.BAL line 3: the date of the last payment (none) is not the 1994-04-15 that "
       "SMITH.LOG ends with"},
      {"a payment number skipped", kTerms, " 4 \r\n 99911.15 \r\n04/15/94\r\n 0 \r\n",
       kLine1 + " 3" + kLine2.substr(2),
       "SMITH.LOG line 2: payment 3 does not follow payment 1"},
      // A new loan set up under the name appends its payment 1 after the old loan's lines.
      {"a second loan's lines after the first's", kTerms, kBalance, kLine1 + kLine2 + kLine1,
       "SMITH.LOG line 3: payment 1 does not follow payment 2"},
      {"a control byte in a damaged line", kTerms,
       std::string(" 3 \r\n 99911.15 \r\n04/1\0" "5/9\r\n 0 \r\n", 29), kLine1 + kLine2,
       "SMITH.BAL line 3: the date of the last payment 04/1\\x005/9 is not the 1994-04-15 that "
       "SMITH.LOG ends with"},
  };
  // The same message is expected from log and from loans, which holds the two commands to the same
  // checks on a loan's files.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLoan(c.terms, c.balance, c.log);
    expectRefused({"log", "SMITH"}, 1, c.message);
    expectLeftOut(c.message);
    // No output file, and none left half written.
    const Exported e = exportIn(h.dir(), {"log", "SMITH", "-o", (h.dir() / "out.csv").string()});
    // The case is run a third time with -o, since the error must be found before an output file
    // comes into being.
    EXPECT_EQ(e.status, 1);
    EXPECT_FALSE(fs::exists(h.dir() / "out.csv"));
  }
  // Without its log the loan is not listed, and its log is not made up.
  writeLoan(kTerms, kBalance, "");
  // The balance file says two payments were made, so a missing log cannot be taken for a loan
  // without payments.
  expectRefused({"log", "SMITH"}, 1, "SMITH.LOG: File not found");
  // A leap day, trailing blank lines and a Unix line end read well.
  writeLoan(kTerms, kBalance, kLine1 + kLine2.substr(0, kLine2.size() - 2) + "\n\r\n  \r\n");
  // The last line of the log ends in a bare line feed here, followed by an empty line and one of
  // two spaces. Blank lines are accepted only at the end: the table above refuses one between two
  // payments.
  EXPECT_EQ(exportIn(h.dir(), {"log", "SMITH"}).status, 0);
  // The date of the balance file is a calendar date, however it is spelled.
  for (const char* date : {"04-15-94", "04 15 94", "04/15/94"}) {
    SCOPED_TRACE(date);
    // Only the separators differ; the three spellings are all the 15th of April 1994, the date of
    // kLine2. The date is therefore compared by its value with the log's and not as text.
    writeLoan(kTerms, std::string(" 3 \r\n 99911.15 \r\n") + date + "\r\n 0 \r\n",
              kLine1 + kLine2);
    const Exported e = exportIn(h.dir(), {"loans"});
    EXPECT_EQ(e.status, 0) << e.err;
  }
}

TEST_F(BadInputTest, AnUnknownLoanOrDirectory) {
  expectRefused({"log", "NOBODY"}, 1, "no loan NOBODY in " + h.dir().string());
  // Asking for a loan that does not exist must leave nothing behind, and a lock file taken before
  // the loan was looked for would show here.
  EXPECT_FALSE(fs::exists(h.dir() / platform::FileLock::lockFileName("NOBODY")));
  // This calls runExport with its own -C, naming a directory that this test never creates.
  const ktexport::ExportResult e =
      ktexport::runExport({"loans", "-C", (h.dir() / "none").string()}, 2026, 1);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "ktexport: " + (h.dir() / "none").string() + " is not a directory\n");
  // An empty directory has no loans: the header alone.
  EXPECT_EQ(exportIn(h.dir(), {"loans"}).out, kHeader);
}

TEST_F(BadInputTest, WrongUseIsStatusTwo) {
  // The loan is in good order, so a refusal in this test can only come from the arguments.
  writeLoan(kTerms, kBalance, kLine1 + kLine2);
  // The cases in the table end with this hint. The refusals after the loop do not, as there the
  // option was understood and only its value is unfit, so their messages are given whole.
  const std::string hint = "; try 'ktexport --help'";
  // Pairs of arguments and message. The limit on --principal is on its size whatever its sign:
  // -1000000000000 is refused like 1e40, while 999999999999.99 is taken further down.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "no command given: loans, log NAME or schedule"},
      {{"balance"}, "unknown command 'balance'"},
      {{"loans", "--colour"}, "unrecognized option '--colour'"},
      {{"loans", "--colour=red"}, "unrecognized option '--colour=red'"},
      {{"loans", "-o"}, "-o needs a value"},
      {{"log"}, "log needs the loan's data file name"},
      {{"log", "SMITH", "JONES"}, "unexpected argument 'JONES'"},
      {{"log", ""}, "log: '' is not a loan's data file name"},
      {{"log", "../dir/SMITH"}, "log: '../dir/SMITH' is not a loan's data file name"},
      {{"log", "SMITH", "--format", "hledger", "--liability", ""},
       "--liability: an empty account name"},
      {{"log", "SMITH", "--format=beancount", "--opening="}, "--opening: an empty account name"},
      {{"loans", "--format", "xml"}, "unknown format 'xml'"},
      {{"loans", "--format=ledger"}, "journals are made of a loan's log only"},
      {{"log", "SMITH", "--paying", "Assets:Cash"},
       "--paying belongs to a journal (--format hledger, ledger or beancount)"},
      {{"log", "SMITH", "--months", "12"}, "--months belongs to the schedule command"},
      {{"loans", "--totals=yes"}, "--totals takes no value"},
      {{"schedule", "--rate", "10", "--months", "360"}, "schedule needs --principal"},
      {{"schedule", "--principal", "100,000", "--rate", "10", "--months", "360"},
       "--principal: '100,000' is not a number"},
      {{"schedule", "--principal", "1000", "--principal", "2000", "--rate", "1", "--months", "2"},
       "--principal given twice"},
      {{"schedule", "--principal", "1e40", "--rate", "10", "--months", "360"},
       "--principal: '1e40' is too large; the schedule takes a loan below 1000000000000"},
      {{"schedule", "--principal", "-1000000000000", "--rate", "10", "--months", "360"},
       "--principal: '-1000000000000' is too large; the schedule takes a loan below "
       "1000000000000"},
      {{"schedule", "--principal", "0", "--rate", "10", "--months", "360"},
       "--principal: the loan must be an amount other than 0"},
      {{"schedule", "--principal", "1000", "--rate", "ten", "--months", "12"},
       "--rate: 'ten' is not a number"},
      {{"schedule", "--principal", "1000", "--rate", "0", "--months", "12"},
       "--rate: a rate of 0, or too small to count, makes no payment"},
      {{"schedule", "--principal", "1000", "--rate", "5", "--months", "12.5"},
       "--months: the amortization is a whole number of months from 1 on"},
      {{"schedule", "--principal", "1000", "--rate", "5", "--months", "12", "--first", "13/2020"},
       "--first: '13/2020' is not a month as MM/YYYY"},
      {{"schedule", "--principal", "1000", "--rate", "5", "--months", "12", "--first", "1/95"},
       "--first: '1/95' is not a month as MM/YYYY"},
      {{"schedule", "--principal", "1000", "--rate", "5", "--months", "12", "--term", "0"},
       "--term: the mortgage term is a whole number of months from 1 on"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    // Status 2 separates a wrong call from bad data, which gives 1 in the tests above.
    expectRefused(args, 2, message + hint);
  }
  // The name has the form of an account, but Beancount wants it to begin with one of its root
  // accounts, such as Liabilities.
  expectRefused({"log", "SMITH", "--format", "beancount", "--liability", "Loans:Smith"}, 2,
                "--liability: 'Loans:Smith' is not an account name beancount takes");
  // In these journals two spaces end an account name and start the amount, so a name holding two
  // would be read back as something else.
  expectRefused({"log", "SMITH", "--format", "hledger", "--interest", "Expenses:A  B"}, 2,
                "--interest: 'Expenses:A  B' is not an account name a journal takes");
  expectRefused({"log", "SMITH", "--format", "ledger", "--commodity", "$"}, 2,
                "--commodity: '$' is not a currency code such as USD");
  // One account in two roles, given or by default.
  expectRefused({"log", "SMITH", "--format", "hledger", "--liability", "A", "--interest", "A"}, 2,
                "--liability and --interest are the same account 'A'");
  // Only --liability is given. It clashes with the default of --paying, so the comparison has to
  // come after the defaults are filled in.
  expectRefused({"log", "SMITH", "--format", "ledger", "--liability", "Assets:Checking"}, 2,
                "--liability and --paying are the same account 'Assets:Checking'");
  // The clash is with the default of --interest. The message names the two options in a fixed
  // order, not with the given one first.
  expectRefused(
      {"log", "SMITH", "--format", "beancount", "--opening", "Expenses:Interest:Mortgage"}, 2,
      "--interest and --opening are the same account 'Expenses:Interest:Mortgage'");
  // The largest loan the schedule takes.
  EXPECT_EQ(exportIn(h.dir(), {"schedule", "--principal", "999999999999.99", "--rate", "10",
                               "--months", "360", "--totals"})
                .status,
            0);
  // The file on disk is SMITH.LOG, but the path is written in lower case. The refusal goes by the
  // name without regard to case, so it holds even where the file system sees two different files.
  const std::string own = (h.dir() / "smith.log").string();
  expectRefused({"log", "SMITH", "-o", own}, 2,
                "-o " + own + " would replace a file of the loan suite");

  // Help is answered before the arguments are checked: log without a loan name is refused in the
  // table above, yet here the status is 0.
  const Exported help = exportIn(h.dir(), {"log", "--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 matches only at the start, so this tests for a prefix and leaves the
  // rest of the help text free to change.
  EXPECT_EQ(help.out.rfind("Usage: ktexport [options] loans\n", 0), 0u);
  EXPECT_EQ(help.err, "");
}

TEST_F(BadInputTest, AWriterIsWaitedForBrieflyThenTheLoanIsInUse) {
  writeLoan(kTerms, kBalance, kLine1 + kLine2);
  using platform::FileLock;
  {
    // A loan merely open in the payment log keeps no reader out.
    std::optional<FileLock> open = FileLock::tryTake(h.dir(), "Smith", FileLock::Mode::Exclusive);
    // The lock is taken as Smith and the loan exported as SMITH, so this also relies on both
    // spellings meaning one loan. The default hold is not the one that covers the files, and the
    // export goes through.
    ASSERT_TRUE(open);
    EXPECT_EQ(exportIn(h.dir(), {"log", "SMITH"}).status, 0);
    // Taken while the first lock is still held: the two holds of a loan are separate, even for
    // exclusive locks. Hold::Files is the one an export has to wait for.
    std::optional<FileLock> writer =
        FileLock::tryTake(h.dir(), "Smith", FileLock::Mode::Exclusive, FileLock::Hold::Files);
    ASSERT_TRUE(writer);
    // The writer stays for the whole call, so the export runs out its wait and gives up. The
    // listing then does the same and leaves the loan out.
    expectRefused({"log", "SMITH"}, 1, "loan SMITH is in use");
    expectLeftOut("loan SMITH is in use");
    // A posting that ends while the export waits.
    std::thread done([&] {
      // The export's wait must be longer than these 200 ms, with room for a slow machine. A
      // shorter wait in the exporter would make this part fail.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      // The lock is released from the other thread through a reference, so the main thread must
      // leave writer alone until join returns.
      writer.reset();
    });
    const Exported e = exportIn(h.dir(), {"log", "SMITH"});
    // Joined before the check, so the thread has ended before writer goes out of scope.
    done.join();
    EXPECT_EQ(e.status, 0) << e.err;
  }
  // Readers share the loan.
  std::optional<FileLock> reader =
      FileLock::tryTake(h.dir(), "SMITH", FileLock::Mode::Shared, FileLock::Hold::Files);
  // The outer block has ended, so both earlier locks are gone and the shared one meets no
  // exclusive holder. It uses Hold::Files too, which shows that the mode and not the hold lets the
  // export in.
  ASSERT_TRUE(reader);
  EXPECT_EQ(exportIn(h.dir(), {"log", "SMITH"}).status, 0);
}

// -o over a file of any data directory, not only the one read (-C), is refused before any
// is read: status 2, every file as it was.
TEST_F(BadInputTest, NoOutputOverAFileOfAnyDataDirectory) {
  // The log stops at payment 1 while the balance file expects payment 3, so reading this loan
  // would end in status 1. Getting status 2 shows that the output path is checked first.
  writeLoan(kTerms, kBalance, kLine1);
  kt::test::ScratchDir other("kt-other-data");
  const char* files[] = {"KT1033.CXX", "HOME.DAT", "HOME.BAL", "HOME.LOG", ".kt-lock-home",
                         ".kt-tmp-home.bal-abcdefgh"};
  // Each file holds its own name, so a file overwritten, emptied or exchanged for another is
  // noticed when they are read back.
  for (const char* f : files) std::ofstream(other.path() / f, std::ios::binary) << f << " as it was\r\n";
  // The link's own name is harmless; only following it to HOME.LOG shows what would be replaced.
  fs::create_symlink(other.path() / "HOME.LOG", h.dir() / "link.csv");
  std::vector<std::string> outputs;
  for (const char* f : files) outputs.push_back((other.path() / f).string());
  outputs.push_back((h.dir() / "link.csv").string());
  // This lock file does not exist yet. It is refused for its name alone, as no file is there to be
  // protected.
  outputs.push_back((h.dir() / platform::FileLock::lockFileName("SMITH")).string());
  for (const std::string& out : outputs)
    expectRefused({"log", "SMITH", "-o", out}, 2, "-o " + out + " would replace a file of the loan suite");
  for (const char* f : files) {
    std::ifstream in(other.path() / f, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(f) + " as it was\r\n");
  }
  // The refusal comes before the loan is locked, so no lock file appears. It also shows that the
  // last output path was not written.
  EXPECT_FALSE(fs::exists(h.dir() / platform::FileLock::lockFileName("SMITH")));
}

// -o is written as a data file is: never through a link, nor over a hard-linked or
// write-protected file, nor a directory; each stays as it was, and no temporary file
// is left beside it.
TEST_F(BadInputTest, OutputNeverThroughALinkNorOverAProtectedFile) {
  // The loan is good, so the refusals below come from the output path alone.
  writeLoan(kTerms, kBalance, kLine1 + kLine2);
  kt::test::ScratchDir outside("kt-outside");
  const fs::path out = outside.path();
  std::ofstream(out / "kept.txt", std::ios::binary) << "kept";
  fs::create_symlink(out / "kept.txt", out / "link.csv");
  std::ofstream(out / "linked.csv", std::ios::binary) << "kept";
  // This gives the file a second name. linked.csv looks like an ordinary file, and only its link
  // count tells that writing it could affect another name.
  fs::create_hard_link(out / "linked.csv", out / "other-name.csv");
  std::ofstream(out / "protected.csv", std::ios::binary) << "kept";
  // By default permissions replaces the whole mode, so write permission is gone for everyone, the
  // owner included.
  fs::permissions(out / "protected.csv", fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(out / "dir.csv");
  for (const char* name : {"link.csv", "linked.csv", "protected.csv", "dir.csv"}) {
    const std::string file = (out / name).string();
    // Status 1 and not 2: the names are acceptable for output, and it is the state of the file
    // that prevents writing. All four kinds give the same message.
    expectRefused({"log", "SMITH", "-o", file}, 1, "cannot write " + file + ": Permission denied");
  }
  // is_symlink looks at the link and does not follow it, so a link replaced by a regular file
  // would fail here even if kept.txt were untouched.
  EXPECT_TRUE(fs::is_symlink(out / "link.csv"));
  for (const char* kept : {"kept.txt", "linked.csv", "protected.csv"}) {
    std::ifstream in(out / kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept") << kept;
  }
  // The six are kept.txt, link.csv, linked.csv, other-name.csv, protected.csv and dir.csv. A
  // seventh would be a temporary file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 6);
}

TEST_F(BadInputTest, OutputFileIsWrittenWholeInPlaceOfTheOld) {
  writeLoan(kTerms, kBalance, kLine1 + kLine2);
  // A directory of its own for the output, so that counting its entries shows leftovers without
  // the loan's files getting in the way.
  const fs::path out = h.dir() / "exports";
  fs::create_directory(out);
  h.writeFile("exports/smith.csv", "old");
  const Exported e = exportIn(h.dir(), {"log", "SMITH", "-o", (out / "smith.csv").string()});
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.out, "");
  // With -o the file holds byte for byte what would otherwise go to standard output, and standard
  // output stays empty.
  EXPECT_EQ(h.file("exports/smith.csv"), exportIn(h.dir(), {"log", "SMITH"}).out);
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
  // A failure keeps the old file.
  const std::string before = h.file("exports/smith.csv");
  // Without the balance file the loan is refused, so this export fails after an earlier one has
  // already written the output.
  h.removeFile("SMITH.BAL");
  EXPECT_EQ(exportIn(h.dir(), {"log", "SMITH", "-o", (out / "smith.csv").string()}).status, 1);
  EXPECT_EQ(h.file("exports/smith.csv"), before);
  const Exported nowhere =
      exportIn(h.dir(), {"schedule", "--principal", "1000", "--rate", "5", "--months", "2", "-o",
                         (h.dir() / "none" / "s.csv").string()});
  // A schedule reads no loan, so the missing SMITH.BAL plays no part; the export fails because the
  // directory for its output does not exist.
  EXPECT_EQ(nowhere.status, 1);
  const std::string cannot = "ktexport: cannot write " + (h.dir() / "none" / "s.csv").string();
  // Only the start is compared, up to the colon. The reason after it is left open and is printed
  // if the check fails.
  EXPECT_EQ(nowhere.err.rfind(cannot + ": ", 0), 0u) << nowhere.err;
}

}  // namespace
}  // namespace export_test
