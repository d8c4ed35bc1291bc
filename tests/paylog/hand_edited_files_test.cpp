// Loan files touched by hand or cut short, read by the whole readers kt777o and ktexport run:
// each file either holds every line its layout needs and is read, or is refused naming the
// file and the line, and kt777o then refuses to open the loan and touches no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/failure.h"
#include "platform/disk_files.h"
#include "records/loan_files.h"
#include "tests/paylog/paylog_fixture.h"
#include "tests/support/scratch_dir.h"

namespace kt::test {
namespace {

namespace fs = std::filesystem;

using namespace records;
using namespace figures;
using namespace std::string_literals;

// A whole reader's answer to a file: the record, or where and why it was refused.
template <class Record, class Read>
std::pair<std::optional<Record>, std::string> readWhole(Read read) {
  try {
    return {read(), ""};
  } catch (const FileFailure& f) {
    return {std::nullopt, f.where() + ": " + f.text()};
  }
}

class HandEditedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    files_ = std::make_unique<platform::DiskFiles>(dir_);
  }

  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::pair<std::optional<LoanTerms>, std::string> terms(const std::string& bytes) {
    put("LOAN.DAT", bytes);
    return readWhole<LoanTerms>([&] { return readTermsWhole(*files_, "LOAN"); });
  }
  std::pair<std::optional<LoanBalance>, std::string> balance(const std::string& bytes) {
    put("LOAN.BAL", bytes);
    return readWhole<LoanBalance>([&] { return readBalanceWhole(*files_, "LOAN"); });
  }
  // The log line by line as kt777o's opening and ktexport read it: the lines that read, and
  // the refusal of each that does not ("where: text"), the reader going on past it.
  std::pair<std::vector<PaymentRecord>, std::vector<std::string>> log(const std::string& bytes) {
    put("LOAN.LOG", bytes);
    PaymentLogReader reader(*files_, "LOAN");
    std::vector<PaymentRecord> records;
    std::vector<std::string> refused;
    while (!reader.atEnd()) {
      try {
        records.push_back(reader.next());
      } catch (const FileFailure& f) {
        refused.push_back(f.where() + ": " + f.text());
      }
    }
    return {records, refused};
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

const char* const kPastEnd = "Input past end of file";
const char* const kBadNumber = "Bad number";

std::string termsAt(int line, const char* text) {
  return "LOAN.DAT line " + std::to_string(line) + ": " + text;
}

struct TermsCase {
  const char* label;
  std::string bytes;
  LoanTerms want;       // when it reads
  std::string refusal;  // "" when it reads
};

TEST_F(HandEditedFiles, TermsFileReadsWholeOrIsRefusedWhere) {
  const std::string k100kB(100'000, 'x');
  const TermsCase cases[] = {
      {"empty file", "", {}, termsAt(1, kPastEnd)},
      {"one line", "John Smith\r\n", {}, termsAt(2, kPastEnd)},
      {"rate and term missing", "John Smith\r\nFirst Bank\r\n 100000 \r\n", {}, termsAt(4, kPastEnd)},
      {"amount line missing: no line moves up", "John Smith\r\nFirst Bank\r\n 10 \r\n 360 \r\n",
       {}, termsAt(5, kPastEnd)},
      {"empty lender line", "John Smith\r\n\r\n 100000 \r\n 10 \r\n 360 \r\n",
       {"John Smith", "", 100000, 10, 360}, ""},
      {"letters in number lines",
       "John Smith\r\nFirst Bank\r\n 1OOOOO \r\nten\r\n 360 months\r\n", {}, termsAt(3, kBadNumber)},
      {"a dollar sign and a comma in the amount",
       "John Smith\r\nFirst Bank\r\n$100,000\r\n 9.5% \r\n 360 \r\n", {}, termsAt(3, kBadNumber)},
      {"an amount past the double range",
       "A\r\nB\r\n 1e400 \r\n-1D400 \r\n 99999999999999999999 \r\n", {}, termsAt(3, kBadNumber)},
      {"a term past the float range",
       "A\r\nB\r\n 99999999999999999999 \r\n 1e-400 \r\n 1e39 \r\n", {}, termsAt(5, kBadNumber)},
      {"NUL bytes stay in texts and spoil numbers",
       "John\0Smith\r\nFirst\0\r\n 100\0\x30\x30\x30 \r\n\0 10 \r\n 360 \r\n"s, {},
       termsAt(3, kBadNumber)},
      {"NUL bytes only", "\0\0\0"s, {}, termsAt(2, kPastEnd)},
      {"100 kB name line", k100kB + "\r\nFirst Bank\r\n 100000 \r\n 10 \r\n 360 \r\n",
       {k100kB, "First Bank", 100000, 10, 360}, ""},
      {"100 kB of digits in the amount line",
       "A\r\nB\r\n 1" + std::string(100'000, '0') + " \r\n ." + std::string(100'000, '0') +
           "1 \r\n" + std::string(100'000, '0') + "360 \r\n",
       {}, termsAt(3, kBadNumber)},
      {"100 kB of blanks before a number", "A\r\nB\r\n" + std::string(100'000, ' ') +
                                               "5 \r\n 10 \r\n 360 \r\n",
       {"A", "B", 5, 10, 360}, ""},
  };
  for (const TermsCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto [got, refusal] = terms(c.bytes);
    EXPECT_EQ(refusal, c.refusal);
    if (got) expectTerms(*got, c.want);
  }
}

TEST_F(HandEditedFiles, BalanceFileReadsWholeOrIsRefusedWhere) {
  struct Case {
    const char* label;
    std::string bytes;
    LoanBalance want;
    std::string refusal;
  };
  const Case cases[] = {
      {"empty", "", {}, "LOAN.BAL line 1: Input past end of file"},
      {"only the next number", " 12 \r\n", {}, "LOAN.BAL line 2: Input past end of file"},
      {"letters and a huge balance", " twelve \r\n 1e400 \r\n02/15/94\r\n 8x77.57 \r\n", {},
       "LOAN.BAL line 1: Bad number"},
      {"NUL in the date", " 12 \r\n 98765.43 \r\n02/\0/94\r\n 877.57 \r\n"s,
       {12, 98765.43, "02/\0/94"s, 877.57}, ""},
      {"a 100 kB date line and no amount, as existing writes",
       " 12 \r\n 98765.43 \r\n" + std::string(100'000, '9') + "\r\n",
       {12, 98765.43, std::string(100'000, '9'), 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto [got, refusal] = balance(c.bytes);
    EXPECT_EQ(refusal, c.refusal);
    if (!got) continue;
    EXPECT_EQ(got->nextPaymentNumber, c.want.nextPaymentNumber);
    EXPECT_EQ(got->currentBalance, c.want.currentBalance);
    EXPECT_EQ(got->lastPaymentDate, c.want.lastPaymentDate);
    EXPECT_EQ(got->lastPaymentAmount, c.want.lastPaymentAmount);
  }
}

// Two whole lines, then the third cut after each of its bytes: the cut line reads when all
// eight items were reached (the last as far as it goes) and is refused as "Input past end of
// file" otherwise; the lines before it read either way.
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
    // What each item of the cut line reads as: the characters of it before the cut.
    std::vector<std::string> texts;
    for (const Item& item : items)
      if (item.start < cut) texts.push_back(lastLine.substr(item.start, std::min(cut, item.end) - item.start));
    // A cut before the first item leaves nothing or a blank: no third line.
    const bool noThirdLine = texts.empty();
    const bool third8 = texts.size() == 8;
    const auto [records, refused] = log(whole.substr(0, third + cut));
    ASSERT_EQ(records.size(), third8 ? 3u : 2u);
    for (std::size_t n = 0; n < 2; ++n) {
      EXPECT_EQ(records[n].newBalance, posted[n].newBalance);
      EXPECT_EQ(records[n].dateText, n == 0 ? "31594" : "41594");
    }
    if (noThirdLine || third8) {
      EXPECT_TRUE(refused.empty());
    } else {
      EXPECT_EQ(refused, std::vector<std::string>{"LOAN.LOG line 3: Input past end of file"});
    }
    if (!third8) continue;
    const PaymentRecord& r = records[2];
    EXPECT_EQ(r.paymentNumber, std::strtof(texts[0].c_str(), nullptr));
    EXPECT_EQ(r.dateNumber, std::strtof(texts[1].c_str(), nullptr));
    EXPECT_EQ(r.recordRate, std::strtod(texts[2].c_str(), nullptr));
    EXPECT_EQ(r.paymentAmount, std::strtod(texts[3].c_str(), nullptr));
    EXPECT_EQ(r.interestApplied, std::strtod(texts[4].c_str(), nullptr));
    EXPECT_EQ(r.principalApplied, std::strtod(texts[5].c_str(), nullptr));
    EXPECT_EQ(r.newBalance, std::strtod(texts[6].c_str(), nullptr));
    EXPECT_EQ(r.dateText, texts[7]);
  }
}

TEST_F(HandEditedFiles, LogLinesOfAHundredKilobytes) {
  const std::string date(100'000, '7');
  const std::string padding = blanks(100'000);
  // Commas are no item ends in a log line: "900,1,2,3" is one item, and the line has six.
  {
    const auto [records, refused] =
        log(" 1 " + padding + " 31594 , 10, 900,1,2,3 " + date + "\r\n" + padding + "\r\n");
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(refused, std::vector<std::string>{"LOAN.LOG line 1: Input past end of file"});
  }
  // The line of blanks after it is no line; a whole line of 200 kB reads.
  const auto [records, refused] = log(" 1 " + padding + " 31594 10 900 1 2 3 " + padding + date +
                                      "\r\n" + padding + "\r\n");
  EXPECT_TRUE(refused.empty());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].dateNumber, 31594.0f);
  EXPECT_EQ(records[0].newBalance, 3);
  EXPECT_EQ(records[0].dateText, date);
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
                 "EDIT.DAT line 4: Input past end of file. Not opened; mend or del~  Press a key."},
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
                 "EDIT.LOG line 2: No line end."},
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
