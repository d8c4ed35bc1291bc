// The file screen: the list of loans, the hint, the masked name entry with its key table at
// every position, the last file worked, and the way back to ktmain.
#include <string>
#include <vector>

#include "console/keys.h"
#include "tests/paylog/paylog_fixture.h"

namespace kt::test {
namespace {

namespace key = console::key;

using FileScreenTest = PaylogTest;

TEST_F(FileScreenTest, CursorMarkBlinksAtTheNextPositionAndBackspaceLeavesAPlainDot) {
  start();
  EXPECT_EQ(h.at(11, 45, 1), ".");
  EXPECT_EQ(h.attr(11, 45), attr(27, 1));
  h.type("AB");
  EXPECT_EQ(h.at(11, 44, 10), "[AB......]");
  EXPECT_EQ(h.attr(11, 45), attr(11, 1));
  EXPECT_EQ(h.attr(11, 46), attr(11, 1));
  EXPECT_EQ(h.attr(11, 47), attr(27, 1));
  h.type("\b");
  // The position left shows a plain dot; the mark blinks over the character to type again.
  EXPECT_EQ(h.at(11, 47, 1), ".");
  EXPECT_EQ(h.attr(11, 47), attr(11, 1));
  EXPECT_EQ(h.at(11, 46, 1), ".");
  EXPECT_EQ(h.attr(11, 46), attr(27, 1));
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

// The apostrophe, and the plus key, at the first position: the last file opened as an existing
// loan without the new-or-existing question; its files are found whatever their case.
TEST_F(FileScreenTest, ApostropheOrPlusOpensTheLastFileAsExistingWithoutAsking) {
  h.writeFile("last.dat", "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n");
  h.writeFile("last.bal", " 7 \r\n 5000 \r\n09-01-95\r\n 250 \r\n");
  start("LAST");
  for (const std::string k : {"'", "+"}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(h.at(23, 20, 41), "(Hit apostrophe (') for last file worked)");
    h.type(k);
    EXPECT_EQ(h.at(11, 44, 10), "[LAST.log]");
    EXPECT_EQ(h.at(1, 3, 21), "Mortgagee: John Smith");
    EXPECT_EQ(h.at(7, 3, 28), "Last payment date:  09-01-95");
    EXPECT_EQ(h.at(13, 25, 31), "Change date? (Y/N) or <Esc>    ");
    h.type("\x1b");  // back to the file screen
  }
  h.type("\r");  // out to ktmain
  EXPECT_EQ(h.program(), "ktmain");
  EXPECT_EQ(h.file("kt1036.cxx"), "LAST\r\n");
}

TEST_F(FileScreenTest, LongLastFileNameIsCutToEight) {
  writeLoan("ABCDEFGH", " 1 \r\n 100000 \r\n03-15-94\r\n 0 \r\n");
  start("ABCDEFGHIJK");
  h.type("'");
  EXPECT_EQ(h.at(11, 44, 14), "[ABCDEFGH.log]");
  h.type("\x1b");  // Esc at the date question writes the name held
  EXPECT_EQ(h.file("kt1036.cxx"), "ABCDEFGH\r\n");
}

// The name entry's key table at every position. Each row types the characters before the
// position, one key, and a name's end; what the key did shows in "[name.log]".
struct NameKey {
  int position;     // 1 to 8, 9 after the eighth
  std::string key;
  bool taken;       // becomes the position's character
};

class NameKeyTest : public PaylogTest, public ::testing::WithParamInterface<NameKey> {};

TEST_P(NameKeyTest, KeyAtItsPosition) {
  const NameKey& c = GetParam();
  start();
  const std::string before = std::string("ABCDEFGH").substr(0, static_cast<std::size_t>(c.position - 1));
  h.type(before);
  if (c.position <= 8) {
    // The blinking mark waits at the position's column.
    EXPECT_EQ(h.at(11, 44 + c.position, 1), ".");
    EXPECT_EQ(h.attr(11, 44 + c.position), attr(27, 1));
  }
  h.type(c.key);
  // At the first position an ignored key leaves the entry waiting there: one more letter.
  const std::string after = c.position == 1 ? "Q" : "";
  h.type(after + "\r");
  const std::string name = before + (c.taken ? c.key : "") + after;
  EXPECT_EQ(h.at(11, 44, static_cast<int>(name.size()) + 6), "[" + name + ".log]");
  EXPECT_EQ(h.at(12, 25, 28), "Select; <N>ew, or <E>xisting");
}

std::vector<NameKey> nameKeys() {
  std::vector<NameKey> rows;
  const std::string esc(1, key::kEsc);
  // Never a character of a name anywhere: the path separators and keys without a character.
  for (int p = 1; p <= 9; ++p) {
    for (const std::string& k : {std::string("/"), std::string("\\"), key::fn(1), key::left(), std::string(".")})
      rows.push_back({p, k, false});
    rows.push_back({p, " ", false});
    rows.push_back({p, "x", p <= 8});
    rows.push_back({p, "-", p <= 8});
  }
  rows.push_back({1, "'", false});  // no last file: ignored
  rows.push_back({1, "+", true});   // no last file: a character
  rows.push_back({1, ":", false});
  rows.push_back({1, "\b", false});
  rows.push_back({2, ":", false});
  rows.push_back({2, "'", true});
  rows.push_back({2, "+", true});
  for (int p = 3; p <= 8; ++p) rows.push_back({p, ":", true});
  for (int p = 2; p <= 9; ++p) rows.push_back({p, esc, false});  // not a file-name character
  for (int p = 3; p <= 8; ++p) rows.push_back({p, "'", true});
  rows.push_back({9, "'", false});
  rows.push_back({9, ":", false});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, NameKeyTest, ::testing::ValuesIn(nameKeys()),
                         [](const ::testing::TestParamInfo<NameKey>& i) {
                           return "Row" + std::to_string(i.index) + "Position" +
                                  std::to_string(i.param.position);
                         });

}  // namespace
}  // namespace kt::test
