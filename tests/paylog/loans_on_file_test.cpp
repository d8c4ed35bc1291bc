// The loans a careless office or a hostile user leaves on file, opened by kt777o: each one is
// a sound loan and posts on, or is refused naming the file and the line with every byte kept,
// and the next opening says the same. A name with a loan on file is never set up again; what a
// set-up cut off left is cleared at the next opening.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/disk_files.h"
#include "records/loan_posting.h"
#include "tests/paylog/paylog_fixture.h"

namespace kt::test {
namespace {

using namespace std::string_literals;

const std::string kTerms = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
// Three payments of 900 as kt777o posts them: each balance the one before less the
// principal, to the cent.
const std::string kLine1 = logLine({" 1", " 31594", " 10", " 900", " 833.3333333333334",
                                    " 66.66999999999996", " 99933.33"},
                                   " 31594");
const std::string kLine2 = logLine({" 2", " 41594", " 10", " 900", " 832.7777500000001",
                                    " 67.22000000000003", " 99866.11"},
                                   " 41594");
const std::string kLine3 = logLine({" 3", " 51594", " 10", " 900", " 832.2175833333334",
                                    " 67.77999999999997", " 99798.33"},
                                   " 51594");
const std::string kBalance1 = " 2 \r\n 99933.33 \r\n03/15/94\r\n 900 \r\n";
const std::string kBalance3 = " 4 \r\n 99798.33 \r\n05/15/94\r\n 900 \r\n";

std::string cut(const std::string& s, std::size_t n) { return s.substr(0, s.size() - n); }

// The loan's three files by name; a missing one is left out.
using Files = std::map<std::string, std::string>;

Files loanFiles(const std::string& terms, const std::string& balance, const std::string& log) {
  return {{"HOME.DAT", terms}, {"HOME.BAL", balance}, {"HOME.LOG", log}};
}

class LoansOnFile : public PaylogTest {
 protected:
  void write(const Files& files) {
    for (const auto& [name, bytes] : files) h.writeFile(name, bytes);
  }
  void expectFiles(const Files& files) {
    for (const char* name : {"HOME.DAT", "HOME.BAL", "HOME.LOG"}) {
      const auto f = files.find(name);
      if (f == files.end())
        EXPECT_FALSE(h.hasFile(name)) << name;
      else
        EXPECT_EQ(h.file(name), f->second) << name;
    }
  }
  // The failure row from its start, as far as `text` goes.
  void expectRow(const std::string& text) {
    EXPECT_EQ(h.row(24).substr(0, text.size() + 1), " " + text) << h.row(24);
  }
  // The next opening, as the next run of kt777o makes it.
  std::string nextOpening() {
    platform::DiskFiles files(h.dir());
    try {
      const records::OpenedLoan loan = records::openLoanFiles(files, "HOME");
      return "opens at payment " + std::to_string(static_cast<int>(loan.balance.nextPaymentNumber));
    } catch (const records::FileFailure& f) {
      return f.where() + ": " + f.text();
    }
  }
};

// Damaged files that opened and changed the figures, and logs that kt777o posted onto though
// ktexport refused them; and a last line that lost its line end, onto which the next posting
// was glued. Each is refused at E, nothing written, and refused again the same way.
struct Refused {
  const char* label;
  Files files;
  std::string where;  // "HOME.LOG line 2: Out of sequence"
};

class RefusedLoan : public LoansOnFile, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedLoan, IsRefusedNamingTheFileAndTheLineAndKeptByteForByte) {
  const Refused& c = GetParam();
  write(c.files);
  start();
  h.type("HOME\re");
  expectRow(c.where + ".");
  EXPECT_EQ(h.beeps(), 1);
  h.type(" ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
  expectFiles(c.files);
  EXPECT_EQ(nextOpening(), c.where);
  expectFiles(c.files);
}

const std::string kTwoLines = kLine1 + kLine2;

INSTANTIATE_TEST_SUITE_P(
    Damaged, RefusedLoan,
    ::testing::Values(
        Refused{"LogLinesSwapped", loanFiles(kTerms, kBalance3, kLine1 + kLine3 + kLine2),
                "HOME.LOG line 2: Out of sequence"},
        Refused{"ALogLineTwice", loanFiles(kTerms, kBalance3, kLine1 + kLine2 + kLine2 + kLine3),
                "HOME.LOG line 3: Out of sequence"},
        Refused{"ALogLineMissing", loanFiles(kTerms, kBalance3, kLine1 + kLine3),
                "HOME.LOG line 2: Out of sequence"},
        Refused{"ABalanceThatDoesNotFollow",
                loanFiles(kTerms, kBalance3,
                          kLine1 +
                              logLine({" 2", " 41594", " 10", " 900", " 832.7775", " 67.22",
                                       " 99900"},
                                      " 41594") +
                              kLine3),
                "HOME.LOG line 2: Bad balance"},
        Refused{"AMiddleLineWithNan",
                loanFiles(kTerms, kBalance3,
                          kLine1 +
                              logLine({" 2", " 41594", " 10", " 900", " NAN", " 67.22", " 99866.11"},
                                      " 41594") +
                              kLine3),
                "HOME.LOG line 2: Bad number"},
        Refused{"AMiddleLineWith1e400",
                loanFiles(kTerms, kBalance3,
                          kLine1 +
                              logLine({" 2", " 41594", " 10", " 900", " 832.7775", " 1e400",
                                       " 99866.11"},
                                      " 41594") +
                              kLine3),
                "HOME.LOG line 2: Bad number"},
        Refused{"AMiddleLineWithANul",
                loanFiles(kTerms, kBalance3,
                          kLine1 +
                              logLine({" 2", " 41594", " 10", " 900", " 832.7775", " 67.22",
                                       " 99866\0.11"s},
                                      " 41594") +
                              kLine3),
                "HOME.LOG line 2: Bad number"},
        Refused{"ABalanceDateThatIsNoDate",
                loanFiles(kTerms, " 4 \r\n 99798.33 \r\nzz/zz/zz\r\n 900 \r\n",
                          kTwoLines + kLine3),
                "HOME.BAL line 3: Not the date of the log"},
        Refused{"ABalanceDateOfAnotherDay",
                loanFiles(kTerms, " 4 \r\n 99798.33 \r\n02/30/94\r\n 900 \r\n",
                          kTwoLines + kLine3),
                "HOME.BAL line 3: Not the date of the log"},
        Refused{"ATermsLineTwice",
                loanFiles("John Smith\r\nFirst Bank\r\n 100000 \r\n 100000 \r\n 10 \r\n 360 \r\n",
                          kBalance1, kLine1),
                "HOME.DAT line 6: Extra line"},
        Refused{"TermsCutInsideTheLastNumber", loanFiles(cut(kTerms, 4), kBalance1, kLine1),
                "HOME.DAT line 5: No line end"},
        Refused{"ABalanceCutInsideItsLastLine", loanFiles(kTerms, cut(kBalance1, 5), kLine1),
                "HOME.BAL line 4: No line end"},
        Refused{"ABalanceFileWithALineMore", loanFiles(kTerms, kBalance1 + " 2 \r\n", kLine1),
                "HOME.BAL line 5: Extra line"},
        // A cut of the last 2-5 bytes: the line end, or into the date text too. (A lone CR
        // left by a cut of 1 is a line end.)
        Refused{"TheLastLineLostItsLineEnd", loanFiles(kTerms, kBalance1, cut(kLine1, 2)),
                "HOME.LOG line 1: No line end"},
        Refused{"TheLastLineCutIntoItsDate", loanFiles(kTerms, kBalance1, cut(kLine1, 5)),
                "HOME.LOG line 1: No line end"},
        Refused{"TheLastLineLostItsLineEndBeforeACode26",
                loanFiles(kTerms, kBalance1, cut(kLine1, 2) + "\x1a"),
                "HOME.LOG line 1: No line end"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.label); });

// A log ending in a code 26 (or blank lines) reads up to it, and the next posting goes where
// the reader stops, the rest taken off in the same step: the files are then byte for byte
// those of the same posting onto the log without it, and the loan opens on.
struct Tail {
  const char* label;
  std::string after;  // what stands after the last line
};

class LogWithATail : public LoansOnFile, public ::testing::WithParamInterface<Tail> {
 protected:
  // Payment 2 posted on 04/15/94 with the default amount; the files it leaves.
  Files postPaymentTwo(const std::string& log) {
    write(loanFiles(kTerms, kBalance1, log));
    h.setDate(1994, 4, 15);
    start();
    h.type("HOME\re\r\ry");
    EXPECT_EQ(h.at(12, 29, 24), "Print payment log? (Y/N)");
    return {{"HOME.DAT", h.file("HOME.DAT")},
            {"HOME.BAL", h.file("HOME.BAL")},
            {"HOME.LOG", h.file("HOME.LOG")}};
  }
};

TEST_P(LogWithATail, IsPostedWhereTheReaderStops) {
  EXPECT_EQ(postPaymentTwo(kLine1 + GetParam().after),
            loanFiles(kTerms, " 3 \r\n 99866.11 \r\n04-15-94\r\n 900 \r\n", kLine1 + kLine2));
  EXPECT_EQ(nextOpening(), "opens at payment 3");
}

INSTANTIATE_TEST_SUITE_P(
    EndOfFile, LogWithATail,
    ::testing::Values(Tail{"Nothing", ""}, Tail{"ACode26", "\x1a"}, Tail{"ACode26AndBytesAfterIt", "\x1a\x1a junk\r\n"},
                      Tail{"BlankLines", "\r\n  \r\n"}, Tail{"BlankLinesAndACode26", "\r\n\x1a"}),
    [](const ::testing::TestParamInfo<Tail>& info) { return std::string(info.param.label); });

// A posting onto a log with a code 26 that cannot go through puts the log back whole.
TEST_F(LoansOnFile, APostingNotMadeLeavesTheCode26) {
  const Files before = loanFiles(kTerms, kBalance1, kLine1 + "\x1a");
  write(before);
  h.setDate(1994, 4, 15);
  start();
  h.type("HOME\re\r\r");
  std::filesystem::remove(h.dir() / "HOME.BAL");
  std::filesystem::create_directory(h.dir() / "HOME.BAL");  // cannot be replaced now
  h.type("y");
  expectRow("HOME.BAL: ");
  std::filesystem::remove(h.dir() / "HOME.BAL");
  h.writeFile("HOME.BAL", kBalance1);
  expectFiles(before);
  EXPECT_EQ(nextOpening(), "opens at payment 2");
}

// N on a name with a loan on file, in any shape: refused as existing refuses it, every file
// kept, the name asked again. A set-up cut off is no loan: N goes on to the set-up.
struct NewOver {
  const char* label;
  Files files;
  bool refused;
  std::string opening;  // the next opening after the refusal
};

class NewLoanOver : public LoansOnFile, public ::testing::WithParamInterface<NewOver> {};

TEST_P(NewLoanOver, IsRefusedWhereALoanIsOnFile) {
  const NewOver& c = GetParam();
  write(c.files);
  start();
  h.type("home\r");
  h.type("n");
  if (!c.refused) {
    EXPECT_EQ(h.row(24), blanks(80));
    EXPECT_EQ(h.beeps(), 0);
    EXPECT_NE(h.at(11, 1, 80).find("Borrower?"), std::string::npos) << h.at(11, 1, 80);
    return;
  }
  const std::string message = " home: Already on file. Give another name.  Press a key.";
  EXPECT_EQ(h.row(24), message + blanks(80 - static_cast<int>(message.size())));
  EXPECT_EQ(h.beeps(), 1);
  h.type(" ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
  expectFiles(c.files);
  // The loan is still there to open, or to delete through E.
  EXPECT_EQ(nextOpening(), c.opening);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NewLoanOver,
    ::testing::Values(
        NewOver{"AWholeLoan", loanFiles(kTerms, kBalance1, kLine1), true, "opens at payment 2"},
        NewOver{"ALoanThatDoesNotOpen", loanFiles(cut(kTerms, 4), kBalance1, kLine1), true,
                "HOME.DAT line 5: No line end"},
        NewOver{"ABalanceFileAlone", {{"HOME.BAL", kBalance1}}, true, "HOME.DAT: File not found"},
        NewOver{"ALogWithLines", {{"HOME.DAT", kTerms}, {"HOME.LOG", kLine1}}, true,
                "opens at payment 2"},
        NewOver{"ExistingsSetUpBeforeItsLog", {{"HOME.DAT", kTerms}, {"HOME.BAL", kBalance1}},
                true, "opens at payment 2"},
        NewOver{"TermsAlone", {{"HOME.DAT", kTerms}}, false, ""},
        NewOver{"TermsAndAnEmptyLog", {{"HOME.DAT", kTerms}, {"HOME.LOG", ""}}, false, ""}),
    [](const ::testing::TestParamInfo<NewOver>& info) { return std::string(info.param.label); });

// What a set-up cut off left (the terms, an empty log, no balance and no payment) is cleared at
// E and said so; the name is then free.
struct HalfMade {
  const char* label;
  Files files;
};

class HalfMadeLoan : public LoansOnFile, public ::testing::WithParamInterface<HalfMade> {};

TEST_P(HalfMadeLoan, IsClearedAtTheNextOpening) {
  write(GetParam().files);
  h.writeFile(".kt-tmp-home.dat-abcd1234", "John");  // a cut rewrite of the terms
  start();
  h.type("HOME\re");
  expectRow("HOME: Set-up cut off. What it left was removed.");
  h.type(" ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
  expectFiles({});
  EXPECT_FALSE(h.hasFile(".kt-tmp-home.dat-abcd1234"));
  EXPECT_EQ(nextOpening(), "HOME.DAT: File not found");
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, HalfMadeLoan,
    ::testing::Values(HalfMade{"TermsAlone", {{"HOME.DAT", kTerms}}},
                      HalfMade{"TermsAndAnEmptyLog", {{"HOME.DAT", kTerms}, {"HOME.LOG", ""}}},
                      HalfMade{"AnEmptyLogAlone", {{"HOME.LOG", ""}}},
                      HalfMade{"CutTermsAndAnEmptyLog", {{"HOME.DAT", "Jo"}, {"HOME.LOG", ""}}}),
    [](const ::testing::TestParamInfo<HalfMade>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace kt::test
