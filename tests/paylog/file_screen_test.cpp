// The file screen: masked name entry, the new-or-existing question and opening a loan.
#include "console/keys.h"
#include "tests/paylog/paylog_fixture.h"

namespace paylog {}
using namespace paylog;  // NOLINT: until the tests are regrouped

namespace kt::test {
namespace {

namespace key = console::key;

using FileScreenTest = PaylogTest;

TEST_F(FileScreenTest, CursorMarkBlinksAtTheNextPositionAndBackspaceLeavesAPlainDot) {
  start();
  EXPECT_EQ(h.at(11, 45, 1), ".");
  EXPECT_EQ(h.attr(11, 45), colours(27, 1));
  h.type("AB");
  EXPECT_EQ(h.at(11, 44, 10), "[AB......]");
  EXPECT_EQ(h.attr(11, 45), colours(11, 1));
  EXPECT_EQ(h.attr(11, 46), colours(11, 1));
  EXPECT_EQ(h.attr(11, 47), colours(27, 1));
  h.type("\b");
  // The position left shows a plain dot; the mark blinks over the character to type again.
  EXPECT_EQ(h.at(11, 47, 1), ".");
  EXPECT_EQ(h.attr(11, 47), colours(11, 1));
  EXPECT_EQ(h.at(11, 46, 1), ".");
  EXPECT_EQ(h.attr(11, 46), colours(27, 1));
}

struct NameCase {
  const char* label;
  std::string keys;  // ends with Enter
  const char* name;
};

class NameEntry : public PaylogTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameEntry, GivesTheTypedName) {
  start();
  h.type(GetParam().keys);
  const std::string name = GetParam().name;
  EXPECT_EQ(h.at(11, 44, static_cast<int>(name.size()) + 6), "[" + name + ".log]");
  EXPECT_EQ(h.at(12, 25, 28), "Select; <N>ew, or <E>xisting");
  EXPECT_EQ(h.at(23, 23, 34), "Choose: <N>ew, <E>xisting or <Esc>");
  EXPECT_EQ(h.at(16, 29, 23), " Press <Esc> to Reject ");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NameEntry,
    ::testing::Values(
        NameCase{"BackspaceRemovesCharacters", "ABC\b\b\r", "A"},
        NameCase{"NothingAfterTheEighthButEnterAndBackspace", "ABCDEFGHIJ\r", "ABCDEFGH"},
        NameCase{"BackspaceAfterTheEighth", "ABCDEFGHI\bZ\r", "ABCDEFGZ"},
        NameCase{"FirstPositionIgnores", "\b. ':A\r", "A"},
        NameCase{"PlusWithoutLastFileIsACharacter", "+\r", "+"},
        NameCase{"SecondPositionIgnores", "A. :B\r", "AB"},
        NameCase{"ColonLaterIsACharacter", "AB:\r", "AB:"},
        NameCase{"ThirdPositionIgnoresBackslash", "AB\\C\r", "ABC"},
        NameCase{"ApostropheLaterIsACharacter", "A'\r", "A'"},
        NameCase{"LaterPositionsIgnoreDotAndBlank", "ABC. D.\r", "ABCD"},
        NameCase{"LettersAreNotChanged", "sMiTh\r", "sMiTh"},
        // Keys that cannot stand in a file name of this directory.
        NameCase{"FunctionAndCursorKeys", "A" + key::fn(1) + "B" + key::up() + key::del() + "\r",
                 "AB"},
        NameCase{"SlashesQuotesAndControlCodes", "A/B\\\"\x1b\x01" "C\r", "ABC"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FileScreenTest, EnterOrEscAtTheFirstPositionReturnsToMainWithTheHeldName) {
  for (const char* k : {"\r", "\x1b"}) {
    Harness run;
    run.installControlFiles();
    run.writeFile("KT1033.CXX", "KTLINK\r\n");
    run.writeFile("kt1036.cxx", "SMITH\r\n");
    run.start("kt777o");
    run.type(k);
    EXPECT_EQ(run.program(), "ktmain");
    EXPECT_EQ(run.file("kt1036.cxx"), "SMITH\r\n");
    EXPECT_EQ(run.at(13, 26, 22), "   Select choice: _   ");
  }
}

TEST_F(FileScreenTest, HintOffersTheLastFileOnlyWhenThereIsOne) {
  start("SMITH");
  EXPECT_EQ(h.at(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  Harness none;
  none.installControlFiles();
  none.writeFile("KT1033.CXX", "KTLINK\r\n");
  none.start("kt777o");
  EXPECT_EQ(none.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  none.type("'\r");  // the apostrophe is ignored, Enter leaves
  EXPECT_EQ(none.program(), "ktmain");
}

TEST_F(FileScreenTest, LastFileNameThatIsNoFileNameCountsAsNone) {
  start("../x");
  EXPECT_EQ(h.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  h.type("'");
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
  h.type("\r");
  EXPECT_EQ(h.program(), "ktmain");
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
}

TEST_F(FileScreenTest, ListingShowsTheLogFiles) {
  h.writeFile("SMITH.LOG", "");
  h.writeFile("jones.log", "");
  h.writeFile("OTHER.DAT", "");
  start();
  EXPECT_EQ(h.at(1, 1, 24), "Data Files:             ");
  const std::string listed = h.row(2);
  EXPECT_NE(listed.find("SMITH   .LOG"), std::string::npos);
  EXPECT_NE(listed.find("jones   .log"), std::string::npos);
  EXPECT_EQ(listed.find("OTHER"), std::string::npos);
  EXPECT_NE(h.row(3).find("Bytes free"), std::string::npos);
}

TEST_F(FileScreenTest, EscAtTheQuestionGoesBackToTheFileScreen) {
  start();
  h.type("SMITH\r");
  h.type("x?" + key::fn(2));  // ignored
  EXPECT_EQ(h.at(12, 25, 28), "Select; <N>ew, or <E>xisting");
  h.type("\x1b");
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
  // Nothing was written: the restart reads the empty last file again.
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  EXPECT_EQ(h.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
}

TEST_F(FileScreenTest, ExistingLoanOpensWithItsHeading) {
  writeLoan("SMITH", " 12 \r\n 98765.43 \r\n02/15/94\r\n 877.57 \r\n");
  start();
  h.type("SMITH\r");
  h.type("e");
  EXPECT_EQ(h.at(1, 1, 31), chr(186) + " Mortgagee: John Smith ...... ");
  EXPECT_EQ(h.at(2, 1, 31), chr(186) + " Mortgagor: First Bank ...... ");
  EXPECT_EQ(h.at(3, 3, 28), "Principal:" + spaces(8) + "100,000.00");
  EXPECT_EQ(h.at(4, 3, 28), "Interest:" + spaces(12) + "10.000%");
  EXPECT_EQ(h.at(5, 3, 28), "Term (months):" + spaces(11) + "360");
  EXPECT_EQ(h.at(6, 3, 28), "Balance:" + spaces(11) + "98,765.43");
  EXPECT_EQ(h.at(7, 3, 28), "Last payment date:  02/15/94");
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(h.at(row, 1, 1), chr(186)) << row;
  EXPECT_EQ(h.attr(3, 3), colours(11, 0));
  EXPECT_EQ(h.at(1, 40, 40), spaces(40));  // the listing is gone
  // The date question offers today, the held date now being today's date text.
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
  EXPECT_EQ(h.at(23, 18, 46), "  Default date = 03/15/94 / (apostrophe = yes)");
  EXPECT_EQ(h.at(16, 29, 25), "  <Enter> for Express    ");
}

TEST_F(FileScreenTest, ApostropheOpensTheLastFileAsExistingWithoutAsking) {
  for (const char* k : {"'", "+"}) {
    Harness run;
    run.installControlFiles();
    run.writeFile("KT1033.CXX", "KTLINK\r\n");
    run.writeFile("kt1036.cxx", "SMITH\r\n");
    run.writeFile("smith.dat", "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n");
    run.start("kt777o");
    run.type(k);
    EXPECT_EQ(run.at(11, 44, 11), "[SMITH.log]") << k;
    EXPECT_EQ(run.at(1, 3, 21), "Mortgagee: John Smith") << k;
    EXPECT_EQ(run.at(13, 25, 27), "Change date? (Y/N) or <Esc>") << k;
  }
}

TEST_F(FileScreenTest, LongLastFileNameIsCutToEight) {
  start("ABCDEFGHIJK");
  h.type("'");
  EXPECT_EQ(h.at(11, 44, 14), "[ABCDEFGH.log]");
  h.type("\x1b");  // Esc at the date question writes the name held
  EXPECT_EQ(h.file("kt1036.cxx"), "ABCDEFGH\r\n");
}

struct PaidCase {
  const char* balance;
  bool paid;
};

class ContractPaid : public PaylogTest, public ::testing::WithParamInterface<PaidCase> {};

TEST_P(ContractPaid, AtMostACentHeldAsAFloatIsPaid) {
  writeLoan("LOAN", std::string(" 2 \r\n") + GetParam().balance + "\r\n01/15/94\r\n");
  start();
  h.type("LOAN\r");
  h.type("e");
  h.type("\r");  // Express: straight to the posting screen
  EXPECT_EQ(h.at(11, 25, 32) == "CONTRACT PAID.....   Press <Esc>", GetParam().paid)
      << GetParam().balance;
  EXPECT_EQ(h.beeps(), GetParam().paid ? 1 : 0);
}

// The limit is 0.01 held as a 32-bit float, 0.0099999997764825820922851562 exactly: the
// 64-bit balance is compared with that value, so 0.0099999998 (its ten-digit text) lies above.
INSTANTIATE_TEST_SUITE_P(Balances, ContractPaid,
                         ::testing::Values(PaidCase{" 0 ", true}, PaidCase{"-5.25 ", true},
                                           PaidCase{" .0099999997 ", true},
                                           PaidCase{" .00999999977648 ", true},
                                           PaidCase{" .009999999776482582 ", true},
                                           PaidCase{" .009999999776482585 ", false},
                                           PaidCase{" .0099999998 ", false},
                                           PaidCase{" .01 ", false},
                                           PaidCase{" 1000 ", false}));

TEST_F(FileScreenTest, MissingFilesLeaveTheValuesHeld) {
  start();
  h.type("NOSUCH\r");
  h.type("e");
  EXPECT_EQ(h.at(1, 3, 31), "Mortgagee:  " + std::string(16, '.') + spaces(3));
  EXPECT_EQ(h.at(3, 3, 28), "Principal:" + spaces(14) + "0.00");
  // No balance file: the held date stays today's date text.
  EXPECT_EQ(h.at(7, 3, 28), "Last payment date:  03-15-94");
}

TEST_F(FileScreenTest, BalanceFileOfThreeLinesOffersTheMinimum) {
  writeLoan("OLD", " 25 \r\n 50000 \r\n02 15 94\r\n");
  start();
  h.type("OLD\r");
  h.type("e");
  EXPECT_EQ(h.at(7, 3, 28), "Last payment date:  02 15 94");
  h.type("\r");
  EXPECT_EQ(h.at(11, 42, 15), "         877.57");
  EXPECT_EQ(h.at(23, 27, 27), "  Default = minimum payment");
}

}  // namespace
}  // namespace kt::test
