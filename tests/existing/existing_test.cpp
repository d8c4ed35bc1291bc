// The existing-mortgage set-up: the entries, the loan file set it writes, and the way
// kt777o carries on from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/disk_files.h"
#include "platform/file_lock.h"
#include "records/loan_posting.h"
#include "console/keys.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

namespace kt::test {
namespace {

namespace key = console::key;
const std::string kEsc(1, key::kEsc);

// Everything up to the file name, for 24 payments paid of 100,000 at 9.5 % for 360 months.
const std::string kSmithKeys = "JOHN SMITH\rFIRST BANK\r100000\r9.5\r360\r24\r06-01-94\r95432.17\r";

class ExistingTest : public ::testing::Test {
 protected:
  void start() { h.start("existing"); }
  // The lock files of the names written are no files of a loan.
  std::size_t filesInDir() const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(h.dir()))
      n += !platform::FileLock::isLockFileName(e.path().filename().string());
    return n;
  }

  Harness h;
};

// kt777o's directory as if ktmain had started it (the launch marker, no last file worked),
// dated 04-20-96, with the three files of `name` as existing wrote them in `from`.
void paymentLogDirectory(Harness& log, const Harness& from, const std::string& name) {
  log.installControlFiles();
  log.writeFile("KT1033.CXX", "KTLINK\r\n");
  log.writeFile("kt1036.cxx", "\r\n");
  log.setDate(1996, 4, 20);
  for (const std::string ext : {".DAT", ".BAL", ".LOG"}) log.writeFile(name + ext, from.file(name + ext));
}

TEST_F(ExistingTest, IntroScreen) {
  start();
  EXPECT_EQ(h.at(3, 20, 34), "Existing Mortgage Setup Utility...");
  EXPECT_EQ(h.at(12, 10, 57), "This utility sets up 'Payment Log' with data necessary to");
  EXPECT_EQ(h.at(13, 10, 57), "pick up where your amortization schedule was on your most");
  EXPECT_EQ(h.at(14, 10, 57), "recent payment. If this is what you want to accomplish...");
  EXPECT_EQ(h.at(15, 10, 50), "press any key to continue...  or <ESC>ape to quit!");
  EXPECT_EQ(h.attr(3, 20), attr(11, 1));
  EXPECT_EQ(h.attr(24, 80), attr(11, 1));  // the whole screen in 11 on 1
  h.type(key::fn(2));  // any key, even one without a character
  for (int row = 10; row <= 15; ++row) EXPECT_EQ(h.at(row, 10, 60), blanks(60)) << row;
  EXPECT_EQ(h.at(7, 10, 16), "Borrowers name? ");
}

TEST_F(ExistingTest, EscAtTheIntroEndsWithoutWriting) {
  start();
  h.type(kEsc);
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.row(3), blanks(80));
  EXPECT_EQ(filesInDir(), 0u);
}

TEST_F(ExistingTest, EntriesInOrderAtTheirRowsWithTheirHints) {
  start();
  h.type(" JOHN SMITH\rFIRST BANK\r100000\r9.5\r360\r24\r");
  EXPECT_EQ(h.at(7, 10, 26), "Borrowers name? JOHN SMITH");
  EXPECT_EQ(h.at(8, 10, 24), "Lenders name? FIRST BANK");
  EXPECT_EQ(h.at(9, 10, 26), "Original principal? 100000");
  EXPECT_EQ(h.at(10, 10, 28), "Interest rate (integer)? 9.5");
  EXPECT_EQ(h.at(11, 10, 19), "Term in months? 360");
  EXPECT_EQ(h.at(12, 10, 27), "Number of payments paid? 24");
  EXPECT_EQ(h.at(23, 30, 20), "mm-dd-yy or mm/dd/yy");
  EXPECT_EQ(h.at(13, 10, 27), "Last payment date? __-__-__");
  h.type("06-01");
  EXPECT_EQ(h.at(13, 29, 8), "06-01-__");
  h.type("-94\r");
  EXPECT_EQ(h.row(23), blanks(80));
  EXPECT_EQ(h.at(14, 10, 19), "Balance remaining? ");
  h.type("95432.17\r");
  EXPECT_EQ(h.at(23, 20, 44), "data file name (8 characters or less prefix)");
  EXPECT_EQ(h.at(15, 10, 11), "File name? ");
  EXPECT_FALSE(h.hasFile("SMITH.DAT"));
  h.type("SMITH\r");
  EXPECT_EQ(h.row(23), blanks(80));
  EXPECT_EQ(h.at(18, 30, 20), "<A>nother, or <Q>uit");
}

// A rejected number re-prompts below itself; the later entries keep their own rows.
TEST_F(ExistingTest, RejectedPrincipalAsksAgainOnTheRowsBelow) {
  start();
  h.type(" Carl Diaz\rUnion Trust\r1,500\r");
  EXPECT_EQ(h.at(9, 10, 25), "Original principal? 1,500");
  EXPECT_EQ(h.at(10, 1, 15), "Redo from start");
  EXPECT_EQ(h.at(11, 1, 20), "Original principal? ");
  h.type("100000\r7.2\r180\r");
  EXPECT_EQ(h.at(10, 1, 37), "Redo fromInterest rate (integer)? 7.2");
  EXPECT_EQ(h.at(11, 1, 28), "Original Term in months? 180");
}

TEST_F(ExistingTest, WritesTheTermsTheThreeLineBalanceAndAnEmptyLog) {
  start();
  h.type(" " + kSmithKeys + "SMITH\r");
  EXPECT_EQ(h.file("SMITH.DAT"), "JOHN SMITH\r\nFIRST BANK\r\n 100000 \r\n 9.5 \r\n 360 \r\n");
  EXPECT_EQ(h.file("SMITH.BAL"), " 25 \r\n 95432.17 \r\n06 01 94\r\n");
  EXPECT_TRUE(h.hasFile("SMITH.LOG"));
  EXPECT_EQ(h.file("SMITH.LOG"), "");
  h.type("x");  // ignored
  EXPECT_FALSE(h.ended());
  h.type("q");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.row(18), blanks(80));
}

// Each loan typed in a run of its own, and the terms and balance files it leaves.
TEST_F(ExistingTest, FiguresNamesAndDatesAsWritten) {
  struct Row {
    const char* keys;  // after the intro
    const char* name;
    const char* terms;
    const char* balance;
  };
  const Row rows[] = {
      // A rate and a balance held as 32-bit floats: 8.1 stays 8.1 in 7 digits, 123,456.78
      // loses its cents. The date in either form becomes mm dd yy.
      {"Ann Lee\rCity Bank\r150000\r8.1\r360\r3\r03/15/94\r123456.78\rLEE\r", "LEE",
       "Ann Lee\r\nCity Bank\r\n 150000 \r\n 8.1 \r\n 360 \r\n", " 4 \r\n 123456.8 \r\n03 15 94\r\n"},
      // Names with commas are quoted, so that they read back whole.
      {"SMITH, JOHN\rBANK, N.A.\r100000\r9.5\r360\r24\r06-01-94\r95432.17\rSMITH\r", "SMITH",
       "\"SMITH, JOHN\"\r\n\"BANK, N.A.\"\r\n 100000 \r\n 9.5 \r\n 360 \r\n",
       " 25 \r\n 95432.17 \r\n06 01 94\r\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Harness run;
    run.start("existing");
    run.type(std::string(" ") + r.keys);
    EXPECT_EQ(run.file(std::string(r.name) + ".DAT"), r.terms);
    EXPECT_EQ(run.file(std::string(r.name) + ".BAL"), r.balance);
  }
}

// A date is mm-dd-yy or mm/dd/yy of a day of the calendar (a year above 50 in the 1900s);
// any other text is refused with "Redo from start" and asked again.
TEST_F(ExistingTest, LastPaymentDateIsADayOfTheCalendar) {
  struct Case {
    std::string typed, stored;  // stored empty: refused, then 03/15/94 typed
  };
  const std::vector<Case> cases = {
      {"02/29/00", "02 29 00"}, {"02-29-52", "02 29 52"}, {"12-31/99", "12 31 99"},
      {"1", ""},        {"12345", ""},    {"2024-01-15", ""}, {"6/15/1995", ""},
      {"3/5/96", ""},   {"", ""},         {"0i", ""},         {"02/30/94", ""},
      {"02/29/94", ""}, {"02/29/50", ""}, {"00/00/00", ""},   {"99/99/99", ""},
      {"zz/zz/zz", ""}, {"1E/05/00", ""}, {"03.15.94", ""},   {"03-15- 4", ""},
      {"13/01/94", ""},
  };
  start();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.typed);
    const std::string name = "D" + std::to_string(k);
    h.type(" A\rB\r1000\r5\r12\r1\r" + c.typed + "\r");
    if (c.stored.empty()) {
      EXPECT_EQ(h.at(14, 1, 15), "Redo from start");
      EXPECT_EQ(h.at(15, 1, 19), "Last payment date? ");
      h.type("03/15/94\r");
    }
    h.type("900\r" + name + "\r");
    const std::string stored = c.stored.empty() ? "03 15 94" : c.stored;
    EXPECT_EQ(h.file(name + ".BAL"), " 2 \r\n 900 \r\n" + stored + "\r\n");
    h.type("a");
  }
  // Esc at the intro shown again by A ends, keeping what the loans before wrote.
  h.type("\x1b");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.row(3), blanks(80));
  EXPECT_TRUE(h.hasFile("D0.BAL"));
  EXPECT_EQ(h.escaped(), "");
}

// A name on file, in any letter case and by any one of its three files, is never replaced:
// the user is told and asked again.
TEST_F(ExistingTest, AnotherStartsAgainAtTheIntroAndANameOnFileIsAskedAgain) {
  h.writeFile("OLD.LOG", "old line\r\n");
  start();
  h.type(" " + kSmithKeys + "SMITH\r");
  const std::string smithTerms = h.file("SMITH.DAT"), smithBalance = h.file("SMITH.BAL");
  h.type("a");
  EXPECT_EQ(h.at(3, 20, 34), "Existing Mortgage Setup Utility...");
  EXPECT_EQ(h.at(12, 10, 10), "This utili");
  EXPECT_EQ(h.at(7, 10, 10), blanks(10));
  h.type(" JANE DOE\rSAVINGS\r50000\r7\r180\r10\r01-01-00\r45000\r");
  for (const char* name : {"smith", "Old"}) {
    h.type(std::string(name) + "\r");
    const std::string message = " " + std::string(name) + ": Already on file. Give another name.  Press a key.";
    EXPECT_EQ(h.row(24), message + blanks(80 - static_cast<int>(message.size())));
    EXPECT_EQ(h.attr(24, 2), attr(15, 4));
    h.type(" ");
    EXPECT_EQ(h.at(15, 10, 11), "File name? ");
    EXPECT_EQ(h.at(15, 21, 10), blanks(10));
    EXPECT_EQ(h.row(24), blanks(80));
  }
  EXPECT_EQ(h.beeps(), 2);
  h.type("DOE\r");
  EXPECT_EQ(h.file("DOE.DAT"), "JANE DOE\r\nSAVINGS\r\n 50000 \r\n 7 \r\n 180 \r\n");
  EXPECT_EQ(h.file("DOE.BAL"), " 11 \r\n 45000 \r\n01 01 00\r\n");
  EXPECT_EQ(h.file("SMITH.DAT"), smithTerms);
  EXPECT_EQ(h.file("SMITH.BAL"), smithBalance);
  EXPECT_EQ(h.file("OLD.LOG"), "old line\r\n");
  EXPECT_FALSE(h.hasFile("Old.DAT"));
  h.type("Q");
  EXPECT_TRUE(h.ended());
}

// What a set-up cut off left (existing's, or a new loan's first posting in kt777o) is no loan:
// the name is taken, and the loan written whole over it opens.
TEST_F(ExistingTest, WhatACutOffSetUpLeftDoesNotBlockTheName) {
  struct Case {
    const char* label;
    std::vector<std::pair<const char*, const char*>> left;
  } cases[] = {
      {"terms alone", {{"SMITH.DAT", "Old\r\nBank\r\n 5000 \r\n 9 \r\n 12 \r\n"}}},
      {"terms and an empty log", {{"SMITH.DAT", "Old\r\nBa"}, {"SMITH.LOG", ""}}},
      {"an empty log alone, in another letter case", {{"smith.log", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Harness h;
    h.installControlFiles();
    for (const auto& [name, bytes] : c.left) h.writeFile(name, bytes);
    h.start("existing");
    h.type(" " + kSmithKeys + "SMITH\r");
    EXPECT_EQ(h.row(24), blanks(80));
    EXPECT_EQ(h.at(18, 30, 20), "<A>nother, or <Q>uit");
    platform::DiskFiles files(h.dir());
    EXPECT_EQ(records::openLoanFiles(files, "SMITH").balance.nextPaymentNumber, 25);
    EXPECT_EQ(records::readTermsWhole(files, "SMITH").borrower, "JOHN SMITH");
    h.type("q");
    EXPECT_EQ(h.escaped(), "");
  }
}

// A name a payment log run holds (setting up a new loan of it, say) is not written either.
TEST_F(ExistingTest, ANameInUseByAPaymentLogRunIsAskedAgain) {
  auto other = platform::FileLock::tryTake(h.dir(), "newx", platform::FileLock::Mode::Exclusive);
  ASSERT_TRUE(other);
  start();
  h.type(" " + kSmithKeys + "NEWX\r");
  const std::string message = " NEWX: In use by another user. Try again later.  Press a key.";
  EXPECT_EQ(h.row(24), message + blanks(80 - static_cast<int>(message.size())));
  h.type(" ");
  EXPECT_EQ(h.at(15, 10, 11), "File name? ");
  EXPECT_FALSE(h.hasFile("NEWX.DAT"));
  other.reset();
  h.type("NEWX\r");
  EXPECT_TRUE(h.hasFile("NEWX.DAT"));
}

// Figures the files could not hold finite are asked again, as a number past its range is.
TEST_F(ExistingTest, FiguresThatCannotBeStoredAreAskedAgain) {
  start();
  h.type(" A\rB\r1e308\r");  // no cent of it can be worked out
  EXPECT_EQ(h.at(10, 1, 15), "Redo from start");
  h.type("1e300\r1e30\r");  // a month's interest past any figure
  int refusals = 0;
  for (int row = 1; row <= 24; ++row) refusals += h.at(row, 1, 15) == "Redo from start";
  EXPECT_GE(refusals, 1);  // the first one is written over by the next prompt
  h.type("10\r360\r24\r06-01-94\r95432.17\rBIG\r");
  EXPECT_EQ(h.file("BIG.DAT"), "A\r\nB\r\n 1D+300 \r\n 10 \r\n 360 \r\n");
}

TEST_F(ExistingTest, AFileNameIsCutToEightAndOneOutsideTheDirectoryIsAskedAgain) {
  start();
  h.type(" " + kSmithKeys);
  for (const char* bad : {"../x", "/tmp/x", "a/b", "a\\b", ""}) {
    h.type(std::string(bad) + "\r");
    EXPECT_EQ(h.at(15, 10, 11), "File name? ") << bad;
    EXPECT_EQ(h.at(15, 21, 10), blanks(10)) << bad;
    EXPECT_EQ(h.at(23, 20, 44), "data file name (8 characters or less prefix)") << bad;
    EXPECT_FALSE(h.ended()) << bad;
  }
  EXPECT_EQ(filesInDir(), 0u);
  EXPECT_FALSE(std::filesystem::exists(h.dir().parent_path() / "x.DAT"));
  h.type("LONGNAME123\r");
  EXPECT_EQ(h.file("LONGNAME.BAL"), " 25 \r\n 95432.17 \r\n06 01 94\r\n");
  EXPECT_EQ(filesInDir(), 3u);
}

TEST_F(ExistingTest, ARefusedNameLeavesNothingOfItsEntryBelowTheQuestion) {
  start();
  h.type(" " + kSmithKeys);
  // Two rejected entries push the third one down to row 19 before it is refused.
  h.type("a,b\rc,d\r../x\r");
  EXPECT_EQ(h.at(15, 10, 11), "File name? ");
  for (int row = 16; row <= 22; ++row) EXPECT_EQ(h.row(row), blanks(80)) << row;
  EXPECT_EQ(h.at(23, 20, 44), "data file name (8 characters or less prefix)");
  EXPECT_EQ(h.attr(19, 1), attr(11, 1));
  h.type("SMITH\r");
  EXPECT_EQ(h.at(15, 10, 16), "File name? SMITH");
  EXPECT_EQ(h.at(18, 1, 49), blanks(29) + "<A>nother, or <Q>uit");
  EXPECT_EQ(h.file("SMITH.BAL"), " 25 \r\n 95432.17 \r\n06 01 94\r\n");
}

// A failing write ends existing with the failure named (the fatal error stop, status 1), and
// takes back what it had written: the loan is set up whole or not at all.
TEST_F(ExistingTest, AFailingWriteIsToldAndLeavesNothingOfTheLoan) {
  std::filesystem::create_directory(h.dir() / "SMITH.BAL");  // cannot be replaced
  start();
  h.type(" " + kSmithKeys + "SMITH\r");
  EXPECT_FALSE(h.ended());
  EXPECT_EQ(h.at(20, 1, 69),
            "Permission denied in existing writing SMITH.BAL: SMITH was not set up");
  EXPECT_EQ(h.at(21, 1, 31), "Hit any key to return to system");
  EXPECT_FALSE(h.hasFile("SMITH.DAT"));
  EXPECT_FALSE(h.hasFile("SMITH.LOG"));
  h.type(" ");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
}

// ---- kt777o carrying on ------------------------------------------------------------------

// What existing wrote, taken up by the payment log: ktmain -> P -> the loan opened, the next
// payment carries the number after the payments paid and the minimum payment is offered
// (there is no previous amount); then the log printed, and shown before the next posting.
TEST_F(ExistingTest, PaymentLogCarriesOnFromTheLastPaymentPaid) {
  start();
  h.type(" " + kSmithKeys + "SMITH\rq");
  Harness log;
  log.installControlFiles();
  log.setDate(1994, 7, 1);
  for (const char* name : {"SMITH.DAT", "SMITH.BAL", "SMITH.LOG"}) log.writeFile(name, h.file(name));
  log.start("ktmain");
  log.type("p");
  ASSERT_EQ(log.program(), "kt777o");
  log.type("SMITH\re");
  EXPECT_EQ(log.at(1, 3, 22), "Mortgagee: JOHN SMITH ");
  EXPECT_EQ(log.at(6, 3, 28), "Balance:           95,432.17");
  EXPECT_EQ(log.at(7, 3, 28), "Last payment date:  06 01 94");
  log.type("\r");  // Express
  EXPECT_EQ(log.at(10, 25, 34), "Amortized payment:        840.85  ");
  EXPECT_EQ(log.at(23, 27, 27), "  Default = minimum payment");
  EXPECT_EQ(log.at(11, 42, 15), "         840.85");
  log.type("\ry");
  EXPECT_EQ(log.file("SMITH.LOG").substr(0, 4), " 25 ");
  EXPECT_EQ(log.file("SMITH.BAL").substr(0, 6), " 26 \r\n");

  log.type("yp");  // print the log
  const std::string payment25 =
      "  25  07/01/94   9.500%     840.85      755.50        85.35       95,346.82";
  EXPECT_EQ(log.printer(),
            "   JOHN SMITH, Mortgagee\r\n"
            "   FIRST BANK, Mortgagor\r\n"
            "   Principal:   100,000.00   Term:  360 months   Interest:  9.500%\r\n"
            "\r\n"
            "   Pmt                      Amount of    Applied      Applied\r\n"
            "   Num  Date      Int(%)    Payment      to Int.      to Prin.       Balance\r\n"
            "\r\n " + payment25 + "\r\n");

  log.type("'");     // the last file again
  log.type("nnny");  // today, not deleted, same rate, print before posting
  log.type("s");
  EXPECT_EQ(log.at(4, 1, 77), "  " + payment25);
  EXPECT_EQ(log.at(6, 1, 22), "   +++  1st year /1994");
  log.type(" ");
  log.type("\r");  // leave for ktmain
  EXPECT_EQ(log.program(), "ktmain");
  EXPECT_EQ(log.file("SMITH.BAL").substr(0, 6), " 26 \r\n");
  EXPECT_EQ(log.escaped(), "");
}

// Loans of our own, with figures worked out apart from the program: 32-bit rate and balance
// texts (cents lost at 100,000 and more, an exponent at ten million), 0 and 37 payments paid,
// dates typed in the template's form, with slashes and short, a rejected number, a refused and
// a long file name; then kt777o opening each loan and posting its next payment.
struct Loan {
  std::string keys;                // everything after the intro, up to "<A>nother, or <Q>uit"
  std::string name;                // as the files are named
  std::string dateRow;             // row 13 from column 10 after the date entry
  std::string terms, balance;      // as existing writes them
  std::string heading[5];          // kt777o's heading, rows 3 to 7 from column 3
  std::string route;               // kt777o: from the date question to the posting screen
  std::string amount;              // at "Actual payment?"
  std::string amortized;           // 10, 25
  std::string split[4];            // rows 12 to 15 of the confirmation
  std::string terms2, balance2, log2;  // after the posting
};

const std::vector<Loan>& loans() {
  static const std::vector<Loan> rows = {
      // 0 paid, a date in the template's form, a balance over 100,000 losing its cents, a
      // borrower with a comma (quoted so that it reads back whole).
      {"Smith, John\rBay Savings & Loan\r150000\r6.35\r360\r0\r07-01-95\r123456.78\rSMITHJ\r",
       "SMITHJ",
       "Last payment date? 07-01-95",
       "\"Smith, John\"\r\nBay Savings & Loan\r\n 150000 \r\n 6.35 \r\n 360 \r\n",
       " 1 \r\n 123456.8 \r\n07 01 95\r\n",
       {"Principal:        150,000.00", "Interest:             6.350%",
        "Term (months):           360", "Balance:          123,456.80",
        "Last payment date:  07 01 95"},
       "y080195\r\r", "\r",
       "Amortized payment:        933.35  ",
       {"Applied to interest:      653.29", "Applied to principal:     280.06",
        "Previous balance:     123,456.80", "New balance:          123,176.74"},
       "\"Smith, John\"\r\nBay Savings & Loan\r\n 150000 \r\n 6.35 \r\n 360 \r\n",
       " 2 \r\n 123176.74 \r\n08/01/95\r\n 0 \r\n",
       " 1             80195         6.35          933.353558181478            653.2922333333332  "
       "         280.0600000000001           123176.74     80195\r\n"},
      // 37 paid, a short date without the template's form, a principal rejected once, a name
      // longer than eight characters; today's date and 1,000 typed in kt777o.
      {"Carl Diaz\rUnion Trust\r1,500\r100000\r7.2\r180\r37\r3/5/96\r03/05/96\r87654.32\rLONGNAME99\r",
       "LONGNAME",
       "Last payment date? 3/5/96__",
       "Carl Diaz\r\nUnion Trust\r\n 100000 \r\n 7.2 \r\n 180 \r\n",
       " 38 \r\n 87654.32 \r\n03 05 96\r\n",
       {"Principal:        100,000.00", "Interest:             7.200%",
        "Term (months):           180", "Balance:           87,654.32",
        "Last payment date:  03 05 96"},
       "nnnn", "1000\r",
       "Amortized payment:        910.05  ",
       {"Applied to interest:      525.93", "Applied to principal:     474.07",
        "Previous balance:      87,654.32", "New balance:           87,180.25"},
       "Carl Diaz\r\nUnion Trust\r\n 100000 \r\n 7.2 \r\n 180 \r\n",
       " 39 \r\n 87180.25 \r\n04-20-96\r\n 1000 \r\n",
       " 38            42096         7.2           1000          525.92592     474.0700000000001  "
       "         87180.25      42096\r\n"},
      // Ten million and more: the 32-bit balance is written with an exponent and read back
      // as 12,345,680; a refused file name asked again.
      {"Big Owner\rMega Bank\r20000000\r9\r240\r5\r01/31/97\r12345678\ra/b\rBIG\r",
       "BIG",
       "Last payment date? 01/31/97",
       "Big Owner\r\nMega Bank\r\n 20000000 \r\n 9 \r\n 240 \r\n",
       " 6 \r\n 1.234568E+07 \r\n01 31 97\r\n",
       {"Principal:     20,000,000.00", "Interest:             9.000%",
        "Term (months):           240", "Balance:       12,345,680.00",
        "Last payment date:  01 31 97"},
       "y022897\r\r", "\r",
       "Amortized payment:    179,945.19  ",
       {"Applied to interest:   92,592.60", "Applied to principal:  87,352.59",
        "Previous balance:  12,345,680.00", "New balance:       12,258,327.41"},
       "Big Owner\r\nMega Bank\r\n 20000000 \r\n 9 \r\n 240 \r\n",
       " 7 \r\n 12258327.41 \r\n02/28/97\r\n 0 \r\n",
       " 6             22897         9             179945.1911700346           92592.60000000001  "
       "         87352.59      12258327.41   22897\r\n"},
  };
  return rows;
}

TEST_F(ExistingTest, LoansWrittenThenCarriedOnByThePaymentLog) {
  start();
  for (std::size_t k = 0; k < loans().size(); ++k) {
    const Loan& l = loans()[k];
    SCOPED_TRACE(l.name);
    EXPECT_EQ(h.at(3, 20, 34), "Existing Mortgage Setup Utility...");  // A starts again here
    h.type("x");
    h.type(l.keys);
    EXPECT_EQ(h.at(13, 10, static_cast<int>(l.dateRow.size())), l.dateRow);
    EXPECT_EQ(h.at(23, 1, 80), blanks(80));  // the hints went
    EXPECT_EQ(h.at(18, 30, 20), "<A>nother, or <Q>uit");
    EXPECT_EQ(h.file(l.name + ".DAT"), l.terms);
    EXPECT_EQ(h.file(l.name + ".BAL"), l.balance);
    EXPECT_TRUE(h.hasFile(l.name + ".LOG"));
    EXPECT_EQ(h.file(l.name + ".LOG"), "");
    h.type("z");  // ignored
    EXPECT_FALSE(h.ended());
    h.type(k + 1 < loans().size() ? "a" : "Q");
  }
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.row(18), blanks(80));
  EXPECT_FALSE(h.hasFile("a/b.DAT"));
  EXPECT_FALSE(h.hasFile("LONGNAME99.DAT"));

  // The payment log opens each of them as an existing loan.
  for (const Loan& l : loans()) {
    SCOPED_TRACE(l.name);
    Harness log;
    paymentLogDirectory(log, h, l.name);
    log.start("kt777o");
    log.type(l.name + "\re");
    for (int r = 0; r < 5; ++r) EXPECT_EQ(log.at(3 + r, 3, 28), l.heading[r]) << "row " << 3 + r;
    log.type(l.route);
    EXPECT_EQ(log.at(10, 25, 34), l.amortized);
    EXPECT_EQ(log.at(23, 27, 27), "  Default = minimum payment");  // no previous amount
    log.type(l.amount);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(log.at(12 + r, 25, 32), l.split[r]) << "row " << 12 + r;
    log.type("y");
    EXPECT_EQ(log.file(l.name + ".DAT"), l.terms2);
    EXPECT_EQ(log.file(l.name + ".BAL"), l.balance2);
    EXPECT_EQ(log.file(l.name + ".LOG"), l.log2);
    EXPECT_EQ(log.escaped(), "");
  }
}

// A name typed in lower case: kt777o opens it by the upper-case name and its posting
// replaces and appends to the same three files, not to new ones beside them.
TEST_F(ExistingTest, LowerCaseNameOpenedAndPostedInUpperCase) {
  start();
  h.type(" Carl Diaz\rUnion Trust\r100000\r7.2\r180\r37\r03/05/96\r87654.32\rcarl\rq");
  ASSERT_TRUE(h.hasFile("carl.BAL"));

  Harness log;
  paymentLogDirectory(log, h, "carl");
  log.start("kt777o");
  EXPECT_EQ(log.at(1, 1, 80).find("CARL    .LOG"), std::string::npos);
  EXPECT_NE(log.at(2, 1, 80).find("carl    .LOG"), std::string::npos);  // the listing
  log.type("CARL\re");
  // The heading: the dots the names do not cover stay as a leader up to column 30.
  EXPECT_EQ(log.at(1, 1, 31), cp437("║ Mortgagee: Carl Diaz ....... "));
  EXPECT_EQ(log.at(2, 1, 31), cp437("║ Mortgagor: Union Trust ..... "));
  EXPECT_EQ(log.at(6, 3, 28), "Balance:           87,654.32");
  log.type("nnnn1000\ry");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(log.dir())) {
    const std::string n = e.path().filename().string();
    if (n.size() > 4 && (n.substr(0, 4) == "carl" || n.substr(0, 4) == "CARL")) names.push_back(n);
  }
  EXPECT_EQ(names.size(), 3u);
  std::string bal, lg;
  for (const std::string& n : names) {
    if (n.substr(4) == ".BAL") bal = log.file(n);
    if (n.substr(4) == ".LOG") lg = log.file(n);
  }
  EXPECT_EQ(bal, " 39 \r\n 87180.25 \r\n04-20-96\r\n 1000 \r\n");
  EXPECT_EQ(lg.substr(0, 14), " 38           ");
  EXPECT_EQ(log.escaped(), "");
}

}  // namespace
}  // namespace kt::test
