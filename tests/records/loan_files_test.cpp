// The loan file set: exact layouts, reading whole, names ignoring case, deletion, and the texts
// the item reader could not give back whole.
#include "records/loan_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/failure.h"
#include "platform/disk_files.h"
#include "console/number_text.h"
#include "records/loan_posting.h"
#include "tests/support/failure_text.h"
#include "tests/support/screen_text.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::DiskFiles;
using kt::test::blanks;

using namespace records;
using namespace figures;

using kt::test::failureOf;

// Each test runs with its own scratch directory and a DiskFiles opened on it. Bytes go in through
// put() and come out through file(), past the records code, so a layout is checked against literal
// text and not just against the matching reader.
class LoanFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = std::make_unique<DiskFiles>(dir_);
  }

  // A missing file gives "" just as an empty one does, because the stream that failed to open
  // yields no bytes. A test that cares about the difference asks has() as well.
  std::string file(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  // Replaces whatever the file held. Binary mode keeps each CR LF as given, and the name is used
  // in exactly the case given, so a test can plant upper- or lower-case files.
  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  bool has(const std::string& name) const { return fs::exists(dir_ / name); }
  // Counts directories as well as files, temporary files included, so a count of 0 also shows that
  // no leftover of a rewrite remains.
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  // The order of these three fields matters: dir_ is initialised from scratch_, so scratch_ must
  // come first, and files_ is destroyed before the directory it works on.
  kt::test::ScratchDir scratch_{"kt-loan"};
  fs::path dir_ = scratch_.path();
  std::unique_ptr<DiskFiles> files_;
};

// Texts stand bare on their lines while figures carry a blank on each side. Reading back under
// "smith" finds SMITH.DAT, so the name's case does not matter.
TEST_F(LoanFilesTest, TermsFileIsFiveLinesOneValueEach) {
  writeTerms(*files_, "SMITH", LoanTerms{"John Smith", "First Bank", 100000, 9.5, 360});
  EXPECT_EQ(file("SMITH.DAT"), "John Smith\r\nFirst Bank\r\n 100000 \r\n 9.5 \r\n 360 \r\n");
  const LoanTerms back = readTermsWhole(*files_, "smith");
  EXPECT_EQ(back.borrower, "John Smith");
  EXPECT_EQ(back.lender, "First Bank");
  EXPECT_EQ(back.loanAmount, 100000);
  EXPECT_EQ(back.interestRate, 9.5);
  EXPECT_EQ(back.contractMonths, 360.0f);
}

// The caller's width decides the text, not the value: the same double is written as 7.1 with
// FigureWidth::Single and with its full 16 digits by default. Passing the wrong width would
// therefore change the rate the next read gets.
TEST_F(LoanFilesTest, SingleWidthRateIsWrittenAsThirtyTwoBitText) {
  const double rate = static_cast<double>(7.1f);  // 7.099999904632568
  writeTerms(*files_, "A", LoanTerms{"", "", 1000, rate, 12}, FigureWidth::Single);
  EXPECT_EQ(file("A.DAT"), "\r\n\r\n 1000 \r\n 7.1 \r\n 12 \r\n");
  writeTerms(*files_, "A", LoanTerms{"", "", 1000, rate, 12});
  EXPECT_EQ(file("A.DAT"), "\r\n\r\n 1000 \r\n 7.099999904632568 \r\n 12 \r\n");
}

// A comma or a blank at either end puts the line in quotes. A double quote inside the text becomes
// an apostrophe, since it would otherwise end the quoted item, so such a name does not come back
// as typed: "Big" Bank, Inc is stored in quotes as 'Big' Bank, Inc. An apostrophe alone needs no
// quotes.
TEST_F(LoanFilesTest, NamesThatWouldNotReadBackWholeAreQuoted) {
  struct Case {
    std::string typed, line, readBack;
  } cases[] = {
      {"Smith, John", "\"Smith, John\"", "Smith, John"},
      {"  Jones", "\"  Jones\"", "  Jones"},
      {"Jones ", "\"Jones \"", "Jones "},
      {"Say \"Hi\"", "Say 'Hi'", "Say 'Hi'"},
      {"\"Big\" Bank, Inc", "\"'Big' Bank, Inc\"", "'Big' Bank, Inc"},
      {"O'Neil", "O'Neil", "O'Neil"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    writeTerms(*files_, "Q", LoanTerms{c.typed, "Lender", 5000, 8, 60});
    EXPECT_EQ(file("Q.DAT"), c.line + "\r\nLender\r\n 5000 \r\n 8 \r\n 60 \r\n") << c.typed;
    const LoanTerms back = readTermsWhole(*files_, "Q");
    // The lender and amount are checked along with the name because a name split at its comma
    // would push the later values onto the wrong fields.
    EXPECT_EQ(back.borrower, c.readBack) << c.typed;
    EXPECT_EQ(back.lender, "Lender") << c.typed;
    EXPECT_EQ(back.loanAmount, 5000) << c.typed;
  }
}

TEST_F(LoanFilesTest, OldLayoutWithACommaReadsItsNameLineWhole) {
  // Written unquoted by an older program: the name is its whole line, the figures stay put.
  put("OLD.DAT", "Smith, John\r\nBank\r\n 1000 \r\n 8 \r\n 12 \r\n");
  const LoanTerms back = readTermsWhole(*files_, "OLD");
  EXPECT_EQ(back.borrower, "Smith, John");
  EXPECT_EQ(back.lender, "Bank");
  EXPECT_EQ(back.loanAmount, 1000);
  EXPECT_EQ(back.interestRate, 8);
  EXPECT_EQ(back.contractMonths, 12.0f);
}

// A file that does not hold its layout gives nothing, naming the file and the line.
TEST_F(LoanFilesTest, AFileCutShortOrMissingIsRefusedWhere) {
  // Gives the failure's place and text, or "read" when nothing was thrown, so a file wrongly
  // accepted shows up as a plain mismatch.
  auto refusal = [&](const char* name) {
    try {
      readTermsWhole(*files_, name);
    } catch (const FileFailure& f) {
      return f.where() + ": " + f.text();
    }
    return std::string("read");
  };
  put("EMPTY.DAT", "");
  EXPECT_EQ(refusal("EMPTY"), "EMPTY.DAT line 1: Input past end of file");
  put("PART.DAT", "New B\r\nNew L\r\n 500 \r\n");
  EXPECT_EQ(refusal("PART"), "PART.DAT line 4: Input past end of file");
  EXPECT_EQ(refusal("NONE"), "NONE.DAT: File not found");
}

TEST_F(LoanFilesTest, BalanceFileIsFourLines) {
  writeBalance(*files_, "SMITH", LoanBalance{2, 99955.76, "03/15/94", 877.5715700887977});
  // 99955.76 lies just below its decimal: its 16-digit text ends in nines.
  EXPECT_EQ(file("SMITH.BAL"),
            " 2 \r\n 99955.75999999999 \r\n03/15/94\r\n 877.5715700887977 \r\n");
  // The text ending in nines still reads back as the very double that was written, so a balance
  // does not drift from one posting to the next.
  const LoanBalance back = readBalanceWhole(*files_, "SMITH");
  EXPECT_EQ(back.nextPaymentNumber, 2.0f);
  EXPECT_EQ(back.currentBalance, 99955.76);
  EXPECT_EQ(back.lastPaymentDate, "03/15/94");
  EXPECT_EQ(back.lastPaymentAmount, 877.5715700887977);
}

// The balance is a float here and is written with seven digits: 123456.78 becomes 123456.8, and
// that rounded figure is what later reads return. The absent fourth line is accepted and gives an
// amount of 0, unlike a terms file cut short, which is refused.
TEST_F(LoanFilesTest, ExistingBalanceHasThreeLinesAndReadsWithoutAnAmount) {
  writeExistingBalance(*files_, "OLD", 25, 123456.78f, "03 15 94");
  EXPECT_EQ(file("OLD.BAL"), " 25 \r\n 123456.8 \r\n03 15 94\r\n");
  LoanBalance back;
  EXPECT_EQ(failureOf([&] { back = readBalanceWhole(*files_, "OLD"); }), "");
  EXPECT_EQ(back.nextPaymentNumber, 25.0f);
  EXPECT_EQ(back.currentBalance, 123456.8);
  EXPECT_EQ(back.lastPaymentDate, "03 15 94");
  EXPECT_EQ(back.lastPaymentAmount, 0);
}

// Month, day and year digits run together as one number, so 03/15/94 gives 031594, that is 31594,
// and the month's leading zero is lost. Either separator will do. The largest real date, 123199,
// is still exact in a float.
TEST_F(LoanFilesTest, DateNumberFromTheDateText) {
  struct Case {
    const char* date;
    float number;
    const char* text;
  } cases[] = {
      {"03/15/94", 31594, " 31594"},   {"10/01/00", 100100, " 100100"},
      {"01/01/00", 10100, " 10100"},   {"12-20-26", 122026, " 122026"},
      {"1a/01/94", 1, " 1"},          // no check: whatever number the text reads as
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dateNumberOf(c.date), c.number) << c.date;
    EXPECT_EQ(console::numberText(dateNumberOf(c.date)), c.text) << c.date;
  }
}

// Values are padded to print zones 14 columns wide: " 1 " takes 3 columns and 11 blanks, while "
// 877.5715700887977 " takes 19 and needs 9 more to reach 28. The date text comes last and has no
// padding after it.
TEST_F(LoanFilesTest, PaymentRecordIsOneLineWithZones) {
  PaymentRecord r{1, 31594, 10, 877.5715700887977, 833.3333333333334, 44.24000000000001,
                  99955.76, " 31594"};
  appendPaymentRecord(*files_, "SMITH", r);
  const std::string line = " 1 " + blanks(11) + " 31594 " + blanks(7) + " 10 " + blanks(10) +
                           " 877.5715700887977 " + blanks(9) + " 833.3333333333334 " +
                           blanks(9) + " 44.24000000000001 " + blanks(9) + " 99955.75999999999 " +
                           blanks(9) + " 31594\r\n";
  EXPECT_EQ(file("SMITH.LOG"), line);
  r.paymentNumber = 2;
  r.dateNumber = 100100;
  r.dateText = " 100100";
  appendPaymentRecord(*files_, "smith", r);  // appends to the same file, whatever the case
  EXPECT_FALSE(has("smith.LOG"));

  PaymentLogReader reader(*files_, "Smith");
  ASSERT_FALSE(reader.atEnd());
  PaymentRecord back = reader.next();
  EXPECT_EQ(back.paymentNumber, 1.0f);
  EXPECT_EQ(back.dateNumber, 31594.0f);
  EXPECT_EQ(back.recordRate, 10);
  EXPECT_EQ(back.paymentAmount, 877.5715700887977);
  EXPECT_EQ(back.interestApplied, 833.3333333333334);
  EXPECT_EQ(back.principalApplied, 44.24000000000001);
  EXPECT_EQ(back.newBalance, 99955.76);
  EXPECT_EQ(back.dateText, "31594");  // read back without the blank
  back = reader.next();
  EXPECT_EQ(back.paymentNumber, 2.0f);
  EXPECT_EQ(back.dateNumber, 100100.0f);
  EXPECT_TRUE(reader.atEnd());
  // Reading past the last record throws instead of returning an empty one, and after two good
  // lines the line number stands at 3, the line that could not be read.
  EXPECT_EQ(failureOf([&] { reader.next(); }), "Input past end of file");
  EXPECT_EQ(reader.lineNumber(), 3);
}

TEST_F(LoanFilesTest, TouchCreatesAnEmptyLogAndKeepsAnOldOne) {
  touchPaymentLog(*files_, "NEW");
  EXPECT_TRUE(has("NEW.LOG"));
  EXPECT_EQ(file("NEW.LOG"), "");
  // The old log is in lower case, so this also shows that the touch finds it under "OLD" and does
  // not start a second log beside it.
  put("old.log", "kept\r\n");
  touchPaymentLog(*files_, "OLD");
  EXPECT_EQ(file("old.log"), "kept\r\n");
  EXPECT_FALSE(has("OLD.LOG"));
}

TEST_F(LoanFilesTest, DeletionFindsUpperCaseFilesAndTriesAllThree) {
  put("LOAN.DAT", "x");
  put("LOAN.BAL", "x");
  put("LOAN.LOG", "x");
  EXPECT_EQ(failureOf([&] { deleteLoanFiles(*files_, "loan"); }), "");
  EXPECT_EQ(entries(), 0u);

  // A missing file is already deleted and keeps none of the others.
  for (const std::string missing : {"BAL", "LOG", "DAT"}) {
    // Leaves out one of the three files in turn, so a missing file is tried at each place in the
    // deletion order.
    for (const std::string ext : {"BAL", "LOG", "DAT"})
      if (ext != missing) put("PART." + ext, "x");
    EXPECT_EQ(failureOf([&] { deleteLoanFiles(*files_, "PART"); }), "") << missing;
    EXPECT_EQ(entries(), 0u) << missing;
  }
  put("ONLY.DAT", "x");  // terms written by a rate change, no posting yet
  EXPECT_EQ(failureOf([&] { deleteLoanFiles(*files_, "ONLY"); }), "");
  EXPECT_EQ(entries(), 0u);
  // One that cannot go is named once the others were tried.
  put("KEPT.BAL", "x");
  // A directory under the log's name cannot be deleted as a file. The balance and terms must still
  // go, which leaves this directory as the one entry counted at the end.
  std::filesystem::create_directory(dir_ / "KEPT.LOG");
  put("KEPT.DAT", "x");
  try {
    deleteLoanFiles(*files_, "KEPT");
    ADD_FAILURE() << "a directory in place of the log was deleted";
  } catch (const records::FileFailure& f) {
    EXPECT_EQ(f.where(), "KEPT.LOG");
  }
  EXPECT_EQ(entries(), 1u);
}

TEST_F(LoanFilesTest, LastFileWorkedIsOneTextLine) {
  writeLastFileWorked(*files_, "SMITH");
  EXPECT_EQ(file("kt1036.cxx"), "SMITH\r\n");
  EXPECT_EQ(readLastFileWorked(*files_), "SMITH");
  writeLastFileWorked(*files_, "");
  EXPECT_EQ(file("kt1036.cxx"), "\r\n");
  EXPECT_EQ(readLastFileWorked(*files_), "");
  // The name follows the same quoting rule as the terms file, since an unquoted comma would end
  // the item after "a".
  writeLastFileWorked(*files_, "a,b");
  EXPECT_EQ(file("kt1036.cxx"), "\"a,b\"\r\n");
  EXPECT_EQ(readLastFileWorked(*files_), "a,b");
  // The lower-case file has to go first; otherwise it could answer the read and the upper-case
  // name would not be tested.
  fs::remove(dir_ / "kt1036.cxx");
  put("KT1036.CXX", "UPPER\r\n");
  EXPECT_EQ(readLastFileWorked(*files_), "UPPER");
}

// An empty name, a path separator of either kind and ".." are refused by the writers, the append
// and the deletion alike, before a file is created.
TEST_F(LoanFilesTest, BadDataFileNamesTouchNoFile) {
  for (const char* name : {"", "a/b", "..", "a\\b"}) {
    EXPECT_EQ(failureOf([&] { writeTerms(*files_, name, LoanTerms{}); }), "Bad file name") << name;
    EXPECT_EQ(failureOf([&] { writeBalance(*files_, name, LoanBalance{}); }), "Bad file name");
    EXPECT_EQ(failureOf([&] { appendPaymentRecord(*files_, name, PaymentRecord{}); }),
              "Bad file name");
    EXPECT_EQ(failureOf([&] { deleteLoanFiles(*files_, name); }), "Bad file name");
  }
  EXPECT_EQ(entries(), 0u);
}

// A new loan's first posting goes only where no loan is on file; over what a cut set-up left
// it goes through, and one that fails takes its terms file away again.
TEST_F(LoanFilesTest, ANewLoanIsPostedOnlyWhereNoLoanIsOnFile) {
  const std::string oldTerms = "Old\r\nBank\r\n 5000 \r\n 9 \r\n 12 \r\n";
  records::Posting p;
  p.name = "HOME";
  p.terms = {"New", "Bank", 1000, 10, 12};
  p.writeTerms = true;
  // The figures agree with each other: 1000 at 10 percent gives 8.33 interest for a month, 100
  // less 8.33 leaves 91.67 principal, and the balance falls to 908.33 with payment 2 next.
  p.record = {1, 31594, 10, 100, 8.33, 91.67, 908.33, "31594"};
  p.balanceAfter = {2, 908.33, "03-15-94", 100};

  put("HOME.DAT", oldTerms);
  // With a balance beside the terms the loan counts as on file. The refusal comes back in the
  // result, not as an exception, and the old terms must stay untouched.
  put("HOME.BAL", " 2 \r\n 4950 \r\n02/01/94\r\n 100 \r\n");
  const records::PostingResult refused = records::postPayment(*files_, p);
  EXPECT_EQ(refused.outcome, records::PostingOutcome::NotPosted);
  EXPECT_EQ(refused.failure, records::kAlreadyOnFile);
  EXPECT_EQ(file("HOME.DAT"), oldTerms);

  fs::remove(dir_ / "HOME.BAL");
  put("HOME.LOG", "");  // terms and an empty log: a set-up cut off
  fs::create_directory(dir_ / "HOME.BAL");  // the balance cannot be written
  // Refused before anything is written: the cut set-up stays as it was, still no loan.
  EXPECT_EQ(records::postPayment(*files_, p).outcome, records::PostingOutcome::NotPosted);
  EXPECT_EQ(file("HOME.DAT"), oldTerms);
  EXPECT_EQ(file("HOME.LOG"), "");
  // With the obstacle gone the same Posting goes through over the old terms and empty log, so a
  // refused posting can simply be tried again.
  fs::remove(dir_ / "HOME.BAL");
  EXPECT_EQ(records::postPayment(*files_, p).outcome, records::PostingOutcome::Posted);
  EXPECT_EQ(records::openLoanFiles(*files_, "HOME").balance.nextPaymentNumber, 2);
}

}  // namespace
