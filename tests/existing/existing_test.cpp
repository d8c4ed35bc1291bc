// The existing-mortgage set-up: the entries, the loan file set it writes, and the way
// kt777o carries on from it.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/keys.h"
#include "tests/support/harness.h"

using kt::test::Harness;
using kt::test::line;
namespace key = console::key;

namespace {

std::uint8_t attr(int fg, int bg) { return console::attributeOf(fg, bg); }
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
const std::string kEsc(1, key::kEsc);

// Everything up to the file name, for 24 payments paid of 100,000 at 9.5 % for 360 months.
const std::string kSmithKeys = "JOHN SMITH\rFIRST BANK\r100000\r9.5\r360\r24\r06-01-94\r95432.17\r";

class ExistingTest : public ::testing::Test {
 protected:
  void start() { h.start("existing"); }
  std::size_t filesInDir() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(h.dir()),
                                                  std::filesystem::directory_iterator()));
  }

  Harness h;
};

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

TEST_F(ExistingTest, ThirtyTwoBitFiguresAndTheDateRewritten) {
  // A rate and a balance held as 32-bit floats: 8.1 stays 8.1 in 7 digits, 123,456.78
  // loses its cents. The date in either form becomes mm dd yy.
  start();
  h.type(" Ann Lee\rCity Bank\r150000\r8.1\r360\r3\r03/15/94\r123456.78\rLEE\r");
  EXPECT_EQ(h.file("LEE.DAT"), "Ann Lee\r\nCity Bank\r\n 150000 \r\n 8.1 \r\n 360 \r\n");
  EXPECT_EQ(h.file("LEE.BAL"), " 4 \r\n 123456.8 \r\n03 15 94\r\n");
}

TEST_F(ExistingTest, AnotherStartsAgainAtTheIntroAndARerunKeepsTheLog) {
  h.writeFile("SMITH.LOG", "old line\r\n");
  start();
  h.type(" " + kSmithKeys + "SMITH\r");
  h.type("a");
  EXPECT_EQ(h.at(3, 20, 34), "Existing Mortgage Setup Utility...");
  EXPECT_EQ(h.at(12, 10, 10), "This utili");
  EXPECT_EQ(h.at(7, 10, 10), blanks(10));
  h.type(" JANE DOE\rSAVINGS\r50000\r7\r180\r10\r01-01-00\r45000\rSMITH\r");
  EXPECT_EQ(h.file("SMITH.DAT"), "JANE DOE\r\nSAVINGS\r\n 50000 \r\n 7 \r\n 180 \r\n");
  EXPECT_EQ(h.file("SMITH.BAL"), " 11 \r\n 45000 \r\n01 01 00\r\n");
  EXPECT_EQ(h.file("SMITH.LOG"), "old line\r\n");
  h.type("Q");
  EXPECT_TRUE(h.ended());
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

TEST_F(ExistingTest, NamesWithCommasReadBackWhole) {
  start();
  h.type(" SMITH, JOHN\rBANK, N.A.\r100000\r9.5\r360\r24\r06-01-94\r95432.17\rSMITH\r");
  EXPECT_EQ(h.file("SMITH.DAT"), "\"SMITH, JOHN\"\r\n\"BANK, N.A.\"\r\n 100000 \r\n 9.5 \r\n 360 \r\n");
}

TEST_F(ExistingTest, AFailingWriteClearsTheScreenAndEndsKeepingWhatWasWritten) {
  std::filesystem::create_directory(h.dir() / "SMITH.BAL");  // cannot be replaced
  start();
  h.type(" " + kSmithKeys + "SMITH\r");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.row(row), blanks(80)) << row;
  EXPECT_TRUE(h.hasFile("SMITH.DAT"));
  EXPECT_FALSE(h.hasFile("SMITH.LOG"));
}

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

}  // namespace
