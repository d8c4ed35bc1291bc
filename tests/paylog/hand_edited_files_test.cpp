// Loan files touched by hand or cut short: each reads item by item as far as its items go
// (what was read before a failure is kept, nothing after it is touched) or fails with
// "Input past end of file"; kt777o opens such a loan and goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "console/failure.h"
#include "console/files.h"
#include "paylog/loan_files.h"
#include "tests/paylog/paylog_fixture.h"
#include "tests/support/scratch_dir.h"

namespace kt::test {
namespace {

namespace fs = std::filesystem;
using namespace paylog;
using namespace std::string_literals;

const LoanTerms kHeldTerms{"held borrower", "held lender", -1.25, -2.5, -3.75f};
const LoanBalance kHeldBalance{-1.25f, -2.5, "held", -3.75};
const PaymentRecord kHeldRecord{-1, -2, -3, -4, -5, -6, -7, "held"};

// The reader's answer to a file: the record as read, and the failure text ("" for none).
template <class Record, class Read>
std::pair<Record, std::string> readInto(Record held, Read read) {
  try {
    read(held);
  } catch (const console::Failure& f) {
    return {held, f.text()};
  }
  return {held, ""};
}

class HandEditedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = std::make_unique<console::Files>(dir_);
  }

  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::pair<LoanTerms, std::string> terms(const std::string& bytes) {
    put("LOAN.DAT", bytes);
    return readInto(kHeldTerms, [&](LoanTerms& t) { readTerms(*files_, "LOAN", t); });
  }
  std::pair<LoanBalance, std::string> balance(const std::string& bytes) {
    put("LOAN.BAL", bytes);
    return readInto(kHeldBalance, [&](LoanBalance& b) { readBalance(*files_, "LOAN", b); });
  }
  // The log report's loop: one record per line, each starting from the held values, until
  // the end test or a failure.
  std::pair<std::vector<PaymentRecord>, std::string> log(const std::string& bytes) {
    put("LOAN.LOG", bytes);
    PaymentRecordReader reader(*files_, "LOAN");
    std::vector<PaymentRecord> records;
    while (!reader.atEnd()) {
      records.push_back(kHeldRecord);
      try {
        reader.next(records.back());
      } catch (const console::Failure& f) {
        EXPECT_TRUE(reader.atEnd());
        return {records, f.text()};
      }
    }
    return {records, ""};
  }

  kt::test::ScratchDir scratch_{"kt-hand"};
  fs::path dir_ = scratch_.path();
  std::unique_ptr<console::Files> files_;
};

void expectTerms(const LoanTerms& got, const LoanTerms& want) {
  EXPECT_EQ(got.borrower, want.borrower);
  EXPECT_EQ(got.lender, want.lender);
  EXPECT_EQ(got.loanAmount, want.loanAmount);
  EXPECT_EQ(got.interestRate, want.interestRate);
  EXPECT_EQ(got.contractMonths, want.contractMonths);
}

struct TermsCase {
  const char* label;
  std::string bytes;
  LoanTerms want;
  bool pastEnd;
};

TEST_F(HandEditedFiles, TermsFileReadsItemByItem) {
  const std::string k100kB(100'000, 'x');
  const TermsCase cases[] = {
      {"empty file: nothing read", "", kHeldTerms, false},
      {"one line", "John Smith\r\n", {"John Smith", "held lender", -1.25, -2.5, -3.75f}, true},
      {"rate and term missing", "John Smith\r\nFirst Bank\r\n 100000 \r\n",
       {"John Smith", "First Bank", 100000, -2.5, -3.75f}, true},
      {"amount line missing: the rest moves up one item",
       "John Smith\r\nFirst Bank\r\n 10 \r\n 360 \r\n", {"John Smith", "First Bank", 10, 360, -3.75f},
       true},
      {"empty lender line", "John Smith\r\n\r\n 100000 \r\n 10 \r\n 360 \r\n",
       {"John Smith", "", 100000, 10, 360}, false},
      {"letters in number lines",
       "John Smith\r\nFirst Bank\r\n 1OOOOO \r\nten\r\n 360 months\r\n",
       {"John Smith", "First Bank", 1, 0, 360}, false},
      {"comma in the amount ends the item: the term takes the rate line",
       "John Smith\r\nFirst Bank\r\n$100,000\r\n 9.5% \r\n 360 \r\n",
       {"John Smith", "First Bank", 0, 0, 9.5f}, false},
      {"huge numbers keep the largest value",
       "A\r\nB\r\n 1e400 \r\n-1D400 \r\n 99999999999999999999 \r\n",
       {"A", "B", DBL_MAX, -DBL_MAX, 1e20f}, false},
      {"beyond the float range in the term", "A\r\nB\r\n 99999999999999999999 \r\n 1e-400 \r\n 1e39 \r\n",
       {"A", "B", 1e20, 0, FLT_MAX}, false},
      {"NUL bytes stay in texts and end numbers",
       "John\0Smith\r\nFirst\0\r\n 100\0\x30\x30\x30 \r\n\0 10 \r\n 360 \r\n"s,
       {"John\0Smith"s, "First\0"s, 100, 0, 10}, false},
      {"NUL bytes only", "\0\0\0"s, {"\0\0\0"s, "held lender", -1.25, -2.5, -3.75f}, true},
      {"100 kB name line", k100kB + "\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n",
       {k100kB, "First Bank", 100000, 10, 360}, false},
      {"100 kB of digits in the amount line",
       "A\r\nB\r\n 1" + std::string(100'000, '0') + " \r\n ." + std::string(100'000, '0') +
           "1 \r\n" + std::string(100'000, '0') + "360 \r\n",
       {"A", "B", DBL_MAX, 0, 360}, false},
      {"100 kB of blanks before a number", "A\r\nB\r\n" + std::string(100'000, ' ') +
                                               "5 \r\n 10 \r\n 360 \r\n",
       {"A", "B", 5, 10, 360}, false},
  };
  for (const TermsCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto [got, failure] = terms(c.bytes);
    expectTerms(got, c.want);
    EXPECT_EQ(failure, c.pastEnd ? console::failure::kPastEnd : "");
  }
}

TEST_F(HandEditedFiles, BalanceFileReadsItemByItem) {
  struct Case {
    const char* label;
    std::string bytes;
    LoanBalance want;
    bool pastEnd;
  };
  const Case cases[] = {
      {"empty", "", kHeldBalance, true},
      {"only the next number", " 12 \r\n", {12, -2.5, "held", -3.75}, true},
      {"letters and a huge balance", " twelve \r\n 1e400 \r\n02/15/94\r\n 8x77.57 \r\n",
       {0, DBL_MAX, "02/15/94", 8}, false},
      {"NUL in the date", " 12 \r\n 98765.43 \r\n02/\0/94\r\n 877.57 \r\n"s,
       {12, 98765.43, "02/\0/94"s, 877.57}, false},
      {"a 100 kB date line", " 12 \r\n 98765.43 \r\n" + std::string(100'000, '9') + "\r\n",
       {12, 98765.43, std::string(100'000, '9'), -3.75}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto [got, failure] = balance(c.bytes);
    EXPECT_EQ(got.nextPaymentNumber, c.want.nextPaymentNumber);
    EXPECT_EQ(got.currentBalance, c.want.currentBalance);
    EXPECT_EQ(got.lastPaymentDate, c.want.lastPaymentDate);
    EXPECT_EQ(got.lastPaymentAmount, c.want.lastPaymentAmount);
    EXPECT_EQ(failure, c.pastEnd ? console::failure::kPastEnd : "");
  }
}

// Two whole lines, then the third cut after each of its bytes: the cut line gives the items
// that start before the cut (the last of them as far as it goes), and the held values for the
// rest, with "Input past end of file" unless all eight items were reached.
TEST_F(HandEditedFiles, LogWithItsLastLineCutAtEveryByte) {
  const PaymentRecord posted[] = {
      {1, 31594, 10, 877.5715700887988, 833.3333333333334, 44.24000000000001, 99955.75999999999,
       " 31594"},
      {2, 41594, 10, 900, 832.9646666666666, 67.03999999999996, 99888.72, " 41594"},
      {3, 100100, 9.75, 877.57, 811.5458333333333, -66.03999999999996, 99954.76, " 100100"},
  };
  for (const PaymentRecord& r : posted) appendPaymentRecord(*files_, "LOAN", r);
  std::ifstream in(dir_ / "LOAN.LOG", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  const std::size_t third = whole.find("\r\n", whole.find("\r\n") + 2) + 2;
  const std::string lastLine = whole.substr(third);

  // The items of the last line: its runs of characters between blanks and the line end.
  struct Item {
    std::size_t start, end;
  };
  std::vector<Item> items;
  for (std::size_t i = 0; i < lastLine.size();) {
    if (lastLine[i] == ' ' || lastLine[i] == '\r' || lastLine[i] == '\n') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < lastLine.size() && lastLine[i] != ' ' && lastLine[i] != '\r') ++i;
    items.push_back({start, i});
  }
  ASSERT_EQ(items.size(), 8u);

  for (std::size_t cut = 0; cut <= lastLine.size(); ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes of the last line");
    const auto [records, failure] = log(whole.substr(0, third + cut));
    ASSERT_EQ(records.size(), cut == 0 ? 2u : 3u);
    for (std::size_t n = 0; n < 2; ++n) {
      EXPECT_EQ(records[n].newBalance, posted[n].newBalance);
      EXPECT_EQ(records[n].dateText, n == 0 ? "31594" : "41594");
    }
    if (cut == 0) {
      EXPECT_EQ(failure, "");
      continue;
    }
    // What each item of the cut line reads as: the characters of it before the cut.
    std::vector<std::string> texts;
    for (const Item& item : items)
      if (item.start < cut) texts.push_back(lastLine.substr(item.start, std::min(cut, item.end) - item.start));
    EXPECT_EQ(failure, texts.size() < 8 ? console::failure::kPastEnd : "");
    auto floatOr = [&](std::size_t i, float held) {
      return i < texts.size() ? std::strtof(texts[i].c_str(), nullptr) : held;
    };
    auto doubleOr = [&](std::size_t i, double held) {
      return i < texts.size() ? std::strtod(texts[i].c_str(), nullptr) : held;
    };
    const PaymentRecord& r = records[2];
    EXPECT_EQ(r.paymentNumber, floatOr(0, kHeldRecord.paymentNumber));
    EXPECT_EQ(r.dateNumber, floatOr(1, kHeldRecord.dateNumber));
    EXPECT_EQ(r.recordRate, doubleOr(2, kHeldRecord.recordRate));
    EXPECT_EQ(r.paymentAmount, doubleOr(3, kHeldRecord.paymentAmount));
    EXPECT_EQ(r.interestApplied, doubleOr(4, kHeldRecord.interestApplied));
    EXPECT_EQ(r.principalApplied, doubleOr(5, kHeldRecord.principalApplied));
    EXPECT_EQ(r.newBalance, doubleOr(6, kHeldRecord.newBalance));
    EXPECT_EQ(r.dateText, texts.size() == 8 ? texts[7] : kHeldRecord.dateText);
  }
}

TEST_F(HandEditedFiles, LogLinesOfAHundredKilobytes) {
  const std::string date(100'000, '7');
  const std::string padding = blanks(100'000);
  const auto [records, failure] =
      log(" 1 " + padding + " 31594 , 10, 900,1,2,3 " + date + "\r\n" + padding + "\r\n");
  // The line of blanks holds one empty item, read as 0, and then the file ends.
  EXPECT_EQ(failure, console::failure::kPastEnd);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].dateNumber, 31594.0f);
  EXPECT_EQ(records[0].newBalance, 3);
  EXPECT_EQ(records[0].dateText, date);
  EXPECT_EQ(records[1].paymentNumber, 0.0f);
  EXPECT_EQ(records[1].dateNumber, kHeldRecord.dateNumber);
}

// kt777o opening a loan whose files do not read whole, or do not agree: refused with a
// message naming the file and the line, back to the file screen with a key, no file touched.
struct OpenCase {
  const char* label;
  std::string terms, balance, log;
  std::string message;  // what the failure row says
};

const std::string kTermsWhole = "John Smith\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n";
const std::string kLogOne = logLine({" 1", " 31594", " 10", " 900", " 833.3333333333334",
                                     " 66.66999999999996", " 99933.33"},
                                    " 31594");
const std::string kBalanceAfterOne = " 2 \r\n 99933.33 \r\n03/15/94\r\n 900 \r\n";

class OpenHandEditedLoan : public PaylogTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenHandEditedLoan, IsRefusedNamingTheFileAndTheLine) {
  const OpenCase& c = GetParam();
  h.writeFile("EDIT.DAT", c.terms);
  h.writeFile("EDIT.BAL", c.balance);
  h.writeFile("EDIT.LOG", c.log);
  start();
  h.type("EDIT\r");
  h.type("e");
  const std::string shown = " " + c.message;
  EXPECT_EQ(h.row(24).substr(0, shown.size()), shown);
  EXPECT_EQ(h.attr(24, 2), attr(15, 4));
  EXPECT_EQ(h.beeps(), 1);
  h.type(" ");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
  EXPECT_EQ(h.row(24), blanks(80));
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.file("EDIT.DAT"), c.terms);
  EXPECT_EQ(h.file("EDIT.BAL"), c.balance);
  EXPECT_EQ(h.file("EDIT.LOG"), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenHandEditedLoan,
    ::testing::Values(
        OpenCase{"MissingLines", "John Smith\r\nFirst Bank\r\n 100000 \r\n", " 12 \r\n", "",
                 "EDIT.DAT line 4: Input past end of file. Not opened; mend or delete it."},
        OpenCase{"LettersInNumberLines", "John Smith\r\nFirst Bank\r\n 1OOOOO \r\nten\r\n 360 \r\n",
                 kBalanceAfterOne, kLogOne, "EDIT.DAT line 3: Bad number."},
        OpenCase{"LettersInTheBalance", kTermsWhole, " twelve \r\n 98765.43 \r\n02/15/94\r\n",
                 kLogOne, "EDIT.BAL line 1: Bad number."},
        // The item reader would read two items here, or a 0 the file never held.
        OpenCase{"TwoItemsOnANumberLine", "A\r\nB\r\n 100 000 \r\n 10 \r\n 360 \r\n",
                 kBalanceAfterOne, kLogOne, "EDIT.DAT line 3: Bad record."},
        OpenCase{"ASignAloneForANumber", "A\r\nB\r\n 100000 \r\n - \r\n 360 \r\n",
                 kBalanceAfterOne, kLogOne, "EDIT.DAT line 4: Bad number."},
        OpenCase{"NumbersPastTheirWidth", "A\r\nB\r\n 1e400 \r\n 10 \r\n 360 \r\n",
                 kBalanceAfterOne, kLogOne, "EDIT.DAT line 3: Bad number."},
        OpenCase{"FiguresThatCannotBeWorked", "A\r\nB\r\n 1e307 \r\n 10 \r\n 360 \r\n",
                 kBalanceAfterOne, kLogOne, "EDIT.DAT line 3: Overflow."},
        OpenCase{"NulBytesInANumber",
                 "John\0Smith\r\nFirst\0Bank\r\n 100\0\x30\x30\x30 \r\n 10\0 \r\n 360 \r\n"s,
                 kBalanceAfterOne, kLogOne, "EDIT.DAT line 3: Bad number."},
        OpenCase{"NoBalanceFile", kTermsWhole, "", "", "EDIT.BAL line 1: Input past end of file."},
        OpenCase{"ALastLogLineCutShort", kTermsWhole, kBalanceAfterOne,
                 kLogOne + " 2             41594         10            90",
                 "EDIT.LOG line 2: Input past end of file."},
        OpenCase{"ABalanceAheadOfTheLog", kTermsWhole, " 12 \r\n 99933.33 \r\n03/15/94\r\n",
                 kLogOne, "EDIT.BAL line 1: Ahead of the log."},
        OpenCase{"ABalanceBehindTheLog", kTermsWhole, " 1 \r\n 50 \r\n03/15/94\r\n", kLogOne,
                 "EDIT.BAL line 2: Not the balance of the log."},
        OpenCase{"AnotherBalance", kTermsWhole, " 2 \r\n 50 \r\n03/15/94\r\n", kLogOne,
                 "EDIT.BAL line 2: Not the balance of the log."}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.label); });

using HandEditedLoan = PaylogTest;

TEST_F(HandEditedLoan, NulBytesAndLongLinesInTheNamesAreShownAsTheyAre) {
  h.writeFile("EDIT.DAT", "John\0Smith\r\nFirst\0Bank\r\n 100000 \r\n 10 \r\n 360 \r\n"s);
  h.writeFile("EDIT.BAL", " 1 \r\n 100000 \r\n03-15-94\r\n");
  start();
  h.type("EDIT\r");
  h.type("e");
  EXPECT_EQ(h.at(1, 3, 22), "Mortgagee: John\0Smith "s);
  EXPECT_EQ(h.at(2, 3, 22), "Mortgagor: First\0Bank "s);
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
}

// existing writes three balance lines; a blank line an editor leaves after them is no fourth.
TEST_F(HandEditedLoan, BlankLinesAfterTheBalanceAreNoLines) {
  h.writeFile("EDIT.DAT", kTermsWhole);
  h.writeFile("EDIT.BAL", " 1 \r\n 100000 \r\n03 15 94\r\n\r\n  \r\n");
  start();
  h.type("EDIT\r");
  h.type("e");
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
  EXPECT_EQ(h.file("EDIT.BAL"), " 1 \r\n 100000 \r\n03 15 94\r\n\r\n  \r\n");
}

// A balance file one posting behind its log (a posting cut off after its log line) is
// brought up from the last line, and the user told in one line.
TEST_F(HandEditedLoan, ABalanceOnePostingBehindIsRolledForwardAndSaidSo) {
  h.writeFile("EDIT.DAT", kTermsWhole);
  h.writeFile("EDIT.BAL", " 1 \r\n 100000 \r\n03-15-94\r\n 0 \r\n");
  h.writeFile("EDIT.LOG", kLogOne);
  h.writeFile(".kt-tmp-edit.bal-abcd1234", " 2 \r\n");  // left by a cut rewrite
  start();
  h.type("EDIT\r");
  h.type("e");
  const std::string note = " EDIT: the last posting was completed from its log.  Press a key.";
  EXPECT_EQ(h.row(24), note + blanks(80 - static_cast<int>(note.size())));
  EXPECT_EQ(h.attr(24, 2), attr(14, 1));
  EXPECT_EQ(h.beeps(), 0);
  EXPECT_EQ(h.file("EDIT.BAL"), kBalanceAfterOne);
  EXPECT_FALSE(h.hasFile(".kt-tmp-edit.bal-abcd1234"));
  h.type(" ");
  EXPECT_EQ(h.at(6, 3, 28), "Balance:" + blanks(11) + "99,933.33");
  EXPECT_EQ(h.at(13, 25, 27), "Change date? (Y/N) or <Esc>");
  EXPECT_EQ(h.file("EDIT.LOG"), kLogOne);
}

}  // namespace
}  // namespace kt::test
