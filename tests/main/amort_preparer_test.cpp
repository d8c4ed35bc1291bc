// The preparer screen that starts every schedule: the firm's name and address shown, kept or
// changed, and how they are written to and read back from their control files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/main/amortization_fixture.h"

namespace amort_test {
namespace {

using kt::test::attr;
using kt::test::blanks;
using kt::test::line;

using AmortPreparerTest = ScheduleTest;

// Nothing puts a name on file before "A", so the label stands alone and N must go straight on to
// the client without writing anything.
TEST_F(AmortPreparerTest, FirstUseWithEmptyFiles) {
  h.start();
  h.type("A");
  EXPECT_TRUE(showsAt(4, 12, "K A N T R E L L O   A M O R T I Z A T I O N   S Y S T E M"));
  EXPECT_EQ(h.attr(4, 12), attr(11, 0));
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_TRUE(showsAt(22, 22, "Bank, Title or Mortgage Company, etc."));
  EXPECT_TRUE(showsAt(9, 17, "Your Company:" + blanks(40)));
  EXPECT_EQ(h.attr(9, 17), attr(14, 0));
  EXPECT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  EXPECT_EQ(h.attr(11, 28), attr(14, 0));
  h.type("n");
  EXPECT_TRUE(showsAt(9, 17, "Client's Name?  "));
  // The blanks belong to the expected text: its 46 characters fill columns 18 to 63 and so cover
  // the earlier hint, which ran from 22 to 58.
  EXPECT_TRUE(showsAt(22, 18, "         Customer's amortization data:        "));
  EXPECT_EQ(h.attr(22, 30), attr(11, 0));
  // Row 7 stays blank because no name is on file and none was typed; answering Y with an empty
  // name shows the label there instead.
  EXPECT_TRUE(showsAt(7, 17, blanks(30)));
  EXPECT_TRUE(showsAt(11, 17, blanks(50)));
  EXPECT_EQ(h.file("KT1031.CXX"), line(""));
}

// Each answer needs a fresh program run, so the loop builds its own Harness. The fixture's
// showsAt() takes no harness, hence the direct at() comparisons on this one.
TEST_F(AmortPreparerTest, NameOnFileIsShownAndKeptByEnterOrN) {
  for (const char* answer : {"N", "n", "\r"}) {
    SCOPED_TRACE(answer);
    kt::test::Harness other;
    other.installControlFiles();
    other.writeFile("KT1031.CXX", line("Acme Bank"));
    other.start();
    other.type("A");
    // Column 32 is the label's column 17 plus its 13 characters and two blanks.
    EXPECT_EQ(other.at(9, 32, 9), "Acme Bank");
    EXPECT_EQ(other.attr(9, 32), attr(11, 0));
    other.type(answer);
    EXPECT_EQ(other.at(7, 17, 26), "Amortization by: Acme Bank");
    EXPECT_EQ(other.attr(7, 17), attr(14, 0));
    EXPECT_EQ(other.at(9, 17, 15), "Client's Name? ");
    EXPECT_EQ(other.file("KT1031.CXX"), line("Acme Bank"));
  }
}

// A stray key is ignored at the question; Esc leaves for the menu.
TEST_F(AmortPreparerTest, EscAtChangeNameWritesNothing) {
  // The name goes to KT1031.CXX and the address to KT1030.CXX, as the checks at the end show; both
  // must come through Esc unchanged.
  preparer("Harbor Trust Co", "12 Elm St Salem OR 97301");
  h.start();
  h.type("A");
  EXPECT_TRUE(showsAt(4, 12, "K A N T R E L L O   A M O R T I Z A T I O N   S Y S T E M"));
  EXPECT_TRUE(showsAt(9, 17, "Your Company:  Harbor Trust Co"));
  EXPECT_EQ(h.attr(9, 32), attr(11, 0));
  EXPECT_EQ(h.attr(9, 17), attr(14, 0));
  EXPECT_TRUE(showsAt(22, 22, "Bank, Title or Mortgage Company, etc."));
  EXPECT_EQ(h.screen().border(), 12);
  h.type("x");
  EXPECT_TRUE(showsAt(11, 28, "Change name? (Y/N) or <Esc>"));
  h.type("\x1b");
  EXPECT_TRUE(atMainMenu());
  EXPECT_EQ(h.file("KT1031.CXX"), line("Harbor Trust Co"));
  EXPECT_EQ(h.file("KT1030.CXX"), line("12 Elm St Salem OR 97301"));
}

// The name and the address are stored separately. The name is written as soon as it is entered,
// before the street is answered, so giving up on the address still leaves the new name over the
// old address.
TEST_F(AmortPreparerTest, NewNameWithAnEmptyStreetKeepsTheAddress) {
  h.writeFile("KT1030.CXX", line("1 Main St Springfield IL 62701"));
  h.start();
  h.type("A");
  h.type("Y");
  EXPECT_TRUE(showsAt(11, 28, blanks(50)));  // the question is gone
  h.type("First Bank\r");
  EXPECT_TRUE(showsAt(7, 17, "Amortization by: First Bank"));
  EXPECT_TRUE(showsAt(10, 17, "Address  "));
  EXPECT_TRUE(showsAt(11, 17, "City  "));
  EXPECT_TRUE(showsAt(12, 17, "State"));
  EXPECT_TRUE(showsAt(13, 17, "Zip"));
  EXPECT_EQ(h.attr(10, 17), attr(14, 0));
  EXPECT_EQ(h.file("KT1031.CXX"), line("First Bank"));
  // Enter alone at the street ends the whole address entry: city, state and zip are not asked,
  // their labels are cleared and the client question follows.
  h.type("\r");
  EXPECT_EQ(h.file("KT1030.CXX"), line("1 Main St Springfield IL 62701"));
  for (int row = 10; row <= 13; ++row) EXPECT_TRUE(showsAt(row, 17, blanks(58)));
  EXPECT_TRUE(showsAt(7, 17, "Amortization by: First Bank"));
  EXPECT_TRUE(showsAt(9, 17, "Client's Name? "));
}

// A complete address replaces the one on file; a first address is stored the same way. Both
// head the next printout under the new name.
struct OnFile {
  const char* name;
  const char* address;
};

class AddressEntry : public ScheduleTest, public ::testing::WithParamInterface<OnFile> {};

TEST_P(AddressEntry, CompleteAddressIsWrittenAndPrintedUnderTheName) {
  preparer(GetParam().name, GetParam().address);
  h.start();
  h.type("Ay");
  // Typing starts at column 31, one column left of where a name on file is shown.
  EXPECT_EQ(h.screen().row(), 9);
  EXPECT_EQ(h.screen().col(), 31);
  h.type("Lakeside Bank\r");
  EXPECT_TRUE(showsAt(7, 17, "Amortization by: Lakeside Bank"));
  EXPECT_TRUE(showsAt(10, 17, "Address  "));
  EXPECT_TRUE(showsAt(11, 17, "City  "));
  // The four answers are joined with single blanks into one line of the address file.
  h.type("9 Oak Ave\rBend\rOR\r97701\r");
  EXPECT_EQ(h.file("KT1031.CXX"), line("Lakeside Bank"));
  EXPECT_EQ(h.file("KT1030.CXX"), line("9 Oak Ave Bend OR 97701"));
  EXPECT_TRUE(showsAt(9, 17, "Client's Name? "));
  EXPECT_TRUE(showsAt(22, 18, "         Customer's amortization data:        "));
  // In turn: no client, 1200 at 12 % for 1 month, July, 2024, then Enter to accept the payment,
  // Enter for no shorter term, Enter for no February charge, and "y" to print.
  h.type("\r1200\r12\r1\rjul\r24\r\r\r\ry");
  const std::vector<std::string> lines = printedLines();
  ASSERT_GE(lines.size(), 5u);
  // With a preparer on file the heading takes three more lines (name, address, blank), so
  // "Repaying" stands at index 4; without one it is at index 1.
  EXPECT_EQ(lines[1], "   Amortization Schedule prepared by:  Lakeside Bank");
  EXPECT_EQ(lines[2], "   9 Oak Ave Bend OR 97701");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "   Repaying    1,200.00 at 12.00% interest amortized over   1 months.");
}

INSTANTIATE_TEST_SUITE_P(OnFileOrNot, AddressEntry,
                         ::testing::Values(OnFile{"", "1 Main St Springfield IL 62701"},
                                           OnFile{"", ""},
                                           OnFile{"Harbor Trust Co", "12 Elm St Salem OR 97301"}));

// Enter alone at the name entry is taken as a new, empty name: it replaces the one on file, and
// the address questions are skipped.
TEST_F(AmortPreparerTest, EmptyNameIsWrittenAndShowsTheLabelAlone) {
  h.writeFile("KT1031.CXX", line("Acme Bank"));
  h.start();
  h.type("A");
  h.type("y\r");
  EXPECT_EQ(h.file("KT1031.CXX"), line(""));
  EXPECT_TRUE(showsAt(7, 17, "Amortization by: " + blanks(10)));
  EXPECT_TRUE(showsAt(9, 17, "Client's Name? "));  // no address asked
}

// Texts the item reader would cut or trim are written between quotes and read back whole.
struct StoredText {
  const char* typed;     // keys after "Y" at "Change name?"
  const char* file;      // the file that holds the result
  const char* bytes;     // its content
  const char* readBack;  // shown at the next schedule (name) or printed (address)
};

class StoredTexts : public ScheduleTest, public ::testing::WithParamInterface<StoredText> {};

TEST_P(StoredTexts, ReadBackWhole) {
  const StoredText& t = GetParam();
  // The name cases end with an empty street, so this address stays on file for them; the address
  // cases overwrite it.
  h.writeFile("KT1030.CXX", line("old"));
  h.start();
  h.type("A");
  h.type(std::string("y") + t.typed);
  EXPECT_EQ(h.file(t.file), t.bytes);
  // Printing is needed for the address check, as the address is read from the printout. The final
  // "y" brings back the preparer screen, where the name is checked.
  h.type(keys(Loan{.months = "12", .printer = true}) + "y");  // another schedule: files again
  if (std::string(t.file) == "KT1031.CXX") {
    EXPECT_TRUE(showsAt(9, 32, t.readBack));
  } else {
    EXPECT_EQ(printedLines()[2], std::string("   ") + t.readBack);
  }
}

// Quotes typed round a whole answer are taken off by the entry, which lets a comma or outer blanks
// through. A stored text with a comma or a blank at either end is quoted in the file, and its
// inner quotes become apostrophes: 5 "Oak" St is stored as 5 'Oak' St and comes back with its
// double quotes. The empty zip leaves a blank at the end, so that address is quoted too; a lone
// quote inside a text needs nothing and is written bare.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTexts,
    ::testing::Values(
        StoredText{"\"Smith, Inc.\"\r\r", "KT1031.CXX", "\"Smith, Inc.\"\r\n", "Smith, Inc. "},
        StoredText{"\"  Acme  \"\r\r", "KT1031.CXX", "\"  Acme  \"\r\n", "  Acme  "},
        StoredText{"Acme\r5 \"Oak\" St\r\"Spring, Field\"\rIL\r1\r", "KT1030.CXX",
                   "\"5 'Oak' St Spring, Field IL 1\"\r\n", "5 \"Oak\" St Spring, Field IL 1"},
        StoredText{"Acme\r5 Oak St\rDayton\rOH\r\r", "KT1030.CXX", "\"5 Oak St Dayton OH \"\r\n",
                   "5 Oak St Dayton OH "},
        StoredText{"Acme\r5 O\"ak St\rDayton\rOH\r1\r", "KT1030.CXX", "5 O\"ak St Dayton OH 1\r\n",
                   "5 O\"ak St Dayton OH 1"}));

// Without quotes the item ends at the comma, so only "Smith" is read; the blank after it in the
// expected text shows that the comma is gone too.
TEST_F(AmortPreparerTest, FilesWrittenTheOldWayReadAsBefore) {
  h.writeFile("KT1031.CXX", line("Smith, John"));
  h.start();
  h.type("A");
  EXPECT_TRUE(showsAt(9, 32, "Smith "));
}

TEST_F(AmortPreparerTest, ControlFilesAreReadAgainForEverySchedule) {
  h.writeFile("KT1031.CXX", line("Acme Bank"));
  runSchedule(Loan{.months = "12"});
  ASSERT_TRUE(waitsForAnotherSchedule());
  // The file changes while the program waits at the "Another Schedule?" question. A name kept in
  // memory from the first schedule would still show "Acme Bank" after "y".
  h.writeFile("KT1031.CXX", line("Other Bank"));
  h.type("y");
  EXPECT_TRUE(showsAt(9, 32, "Other Bank"));
}

}  // namespace
}  // namespace amort_test
