// Mortgage 'Magic's loan entry: principal, rate and term asked in turn, each shown through its
// picture, the entries refused or blanked, and the level payment with the first suggestions.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/main/magic_fixture.h"

namespace kt::test {
namespace {

class MagicEntry : public MagicFixture {};

// The hints of row 13 as each question leaves them.
constexpr const char* kRateHintRow =
    "                      Enter interest rate as an integer...                      ";
constexpr const char* kTermHintRow =
    "                  Enter the length of the contract in months...                 ";
constexpr const char* kRateQuestionRow =
    "  Percent Interest?                                                             ";
constexpr const char* kTermQuestionRow =
    "  Term (in months)?                                                             ";

TEST_F(MagicEntry, AsksForThePrincipalFirst) {
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_EQ(h.at(2, 28, 8), "Present ");
  EXPECT_EQ(h.attr(2, 28), attr(14, 0));
  EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
  EXPECT_EQ(h.attr(5, 1), attr(11, 0));
  EXPECT_EQ(h.attr(5, 10), attr(11, 0));
  EXPECT_EQ(h.at(13, 30, 24), "Enter amount financed...");
  EXPECT_EQ(h.attr(13, 30), attr(3, 0));
  expectCursor(5, 26);
}

// A loan typed question by question: each answer through its picture, the next hint and
// question, and at the end the level payment and the first suggestions at column 20.
struct EntryCase {
  const char* name;
  const char* principal;
  const char* rate;
  const char* term;
  const char* principalRow;  // row 5 once the principal is taken
  const char* rateRow;       // row 6
  const char* termRow;       // row 7
  const char* paymentRow;    // row 4
  const char* suggestions;   // row 14
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class LoanEntry : public MagicEntry, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LoanEntry, StepByStep) {
  const EntryCase& c = GetParam();
  h.type(std::string(c.principal) + "\r");
  expectRows(h, {{5, c.principalRow}, {6, kRateQuestionRow}, {13, kRateHintRow}});
  EXPECT_EQ(h.attr(5, 19), attr(11, 0));
  EXPECT_EQ(h.attr(5, 34), attr(11, 0));
  EXPECT_EQ(h.attr(13, 23), attr(3, 0));
  expectCursor(6, 32);

  h.type(std::string(c.rate) + "\r");
  expectRows(h, {{6, c.rateRow}, {7, kTermQuestionRow}, {13, kTermHintRow}});
  EXPECT_EQ(h.attr(13, 19), attr(3, 0));
  EXPECT_EQ(h.attr(13, 63), attr(3, 0));
  expectCursor(7, 31);

  h.type(std::string(c.term) + "\r");
  expectRows(h, {
      {2, "                           Present           Proposed                           "},
      {4, c.paymentRow},
      {5, c.principalRow},
      {6, c.rateRow},
      {7, c.termRow},
      {11, "                  Select any proposed (higher) payment amount...                "},
      {13, "       Suggestions:    1/12 of 13 Pmts     1/12 of 14 Pmts     1/12 of 15 Pmts  "},
      {14, c.suggestions},
  });
  EXPECT_EQ(h.attr(2, 46), attr(14, 0));
  EXPECT_EQ(h.attr(4, 2), attr(11, 0));
  EXPECT_EQ(h.attr(4, 34), attr(11, 0));
  EXPECT_EQ(h.attr(11, 19), attr(3, 0));
  EXPECT_EQ(h.attr(13, 5), attr(3, 0));
  EXPECT_EQ(h.attr(13, 8), attr(3, 0));
  EXPECT_EQ(h.attr(14, 30), attr(3, 0));
  EXPECT_EQ(h.attr(14, 31), attr(3, 0));
  expectCursor(4, 47);  // the proposed payment is asked for
}

INSTANTIATE_TEST_SUITE_P(
    Loans, LoanEntry,
    ::testing::Values(
        EntryCase{"Classic", "100000", "10", "360",
                  "         Principal:     100,000.00                                              ",
                  "  Percent Interest:        10.000%                                              ",
                  "  Term (in months):            360                                              ",
                  "    Payments equal:         877.57                                              ",
                  "                              950             1,023               1,096         "},
        EntryCase{"FifteenYears", "250000", "6.75", "180",
                  "         Principal:     250,000.00                                              ",
                  "  Percent Interest:         6.750%                                              ",
                  "  Term (in months):            180                                              ",
                  "    Payments equal:       2,212.27                                              ",
                  "                            2,396             2,580               2,764         "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagicEntry, ZeroPrincipalIsBlankedAndAskedAgainSilently) {
  h.type("0\r");
  // The blanks start one past the entry column, so the typed 0 itself stays until typed over.
  expectRows(h,
             {{5, "         Principal?      0                                                      "}});
  EXPECT_EQ(h.at(13, 30, 24), "Enter amount financed...");
  expectCursor(5, 26);
  EXPECT_EQ(h.beeps(), 0);
}

// A zero term is blanked and asked again without a word; a negative principal is a loan like
// any other, its payment negative.
struct NegativeLoan {
  const char* principal;
  const char* rate;
  const char* term;
  const char* principalRow;  // row 5
  const char* paymentRow;    // row 4
  const char* suggestions;   // row 14
};

class ZeroTerm : public MagicEntry, public ::testing::WithParamInterface<NegativeLoan> {};

TEST_P(ZeroTerm, IsBlankedAndAskedAgainSilently) {
  const NegativeLoan& c = GetParam();
  h.type("0\r");
  h.type(std::string(c.principal) + "\r");
  expectRows(h, {{5, c.principalRow}});
  h.type(std::string(c.rate) + "\r0\r");
  expectRows(h, {{7, kTermQuestionRow}, {13, kTermHintRow}});
  expectCursor(7, 31);
  h.type(std::string(c.term) + "\r");
  expectRows(h, {{4, c.paymentRow}, {5, c.principalRow}, {14, c.suggestions}});
  EXPECT_EQ(h.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Loans, ZeroTerm,
    ::testing::Values(
        NegativeLoan{"-5000", "10", "360",
                     "         Principal:      -5,000.00                                              ",
                     "    Payments equal:         -43.88                                              ",
                     // -43.8786 x 13/12 - 1, x 14/12 - 1, x 15/12 - 1
                     "                              -49               -52                 -56         "},
        NegativeLoan{"-45000", "15.5", "60",
                     "         Principal:     -45,000.00                                              ",
                     "    Payments equal:      -1,082.39                                              ",
                     "                           -1,174            -1,264              -1,354         "}));

// A refused rate is blanked and asked again; the message, if any, lands on the hint in the
// colour of the entry, from the column where it starts.
struct RefusedRate {
  const char* typed;
  int from;          // first column of row 13 in the entry's colour (0: none)
  const char* hint;  // row 13, columns 23-59
};

class RateRefusal : public MagicEntry, public ::testing::WithParamInterface<RefusedRate> {};

TEST_P(RateRefusal, IsClearedAndAskedAgain) {
  const RefusedRate c = GetParam();
  h.type(std::string("100000\r") + c.typed + "\r");
  expectCursor(6, 32);
  expectRows(h, {{6, kRateQuestionRow}});
  EXPECT_EQ(h.row(7), blanks(80));
  EXPECT_EQ(h.at(13, 23, 37), c.hint);
  if (c.from) {
    if (c.from > 23) {
      EXPECT_EQ(h.attr(13, c.from - 1), attr(3, 0));
    }
    EXPECT_EQ(h.attr(13, c.from), attr(11, 0));
    EXPECT_EQ(h.attr(13, 58), attr(11, 0));
  } else {
    EXPECT_EQ(h.attr(13, 23), attr(3, 0));
    EXPECT_EQ(h.attr(13, 58), attr(3, 0));
  }
  h.type("98.999\r");
  EXPECT_EQ(h.at(6, 19, 16), ":        98.999%");
  EXPECT_EQ(h.at(13, 19, 45), "Enter the length of the contract in months...");
}

INSTANTIATE_TEST_SUITE_P(
    Rates, RateRefusal,
    ::testing::Values(RefusedRate{"99", 23, "as an integer and decimal fraction..."},
                      RefusedRate{"1500", 23, "as an integer and decimal fraction..."},
                      // The short message covers the hint's tail with the same words.
                      RefusedRate{".085", 43, "Enter interest rate as an integer... "},
                      RefusedRate{"0.999", 43, "Enter interest rate as an integer... "},
                      RefusedRate{".5", 43, "Enter interest rate as an integer... "},
                      RefusedRate{"0", 0, "Enter interest rate as an integer... "},
                      // 1 + r/1200 is 1: the rate counts as 0.
                      RefusedRate{"-1e-20", 0, "Enter interest rate as an integer... "}));

TEST_F(MagicEntry, RateRefusalsOverwriteTheHintInPlaceAndWaitAtTheirEntry) {
  h.type("100000\r");
  const std::string rateRow = "  Percent Interest?" + blanks(61);
  struct Step {
    const char* typed;
    const char* row13;  // columns 23-59
  };
  const Step steps[] = {
      {"99", "as an integer and decimal fraction..."},
      // The short message lands on the long one at column 43 and leaves its head standing.
      {".5", "as an integer and deas an integer...."},
      {"0", "as an integer and deas an integer...."},
      {"150", "as an integer and decimal fraction..."},
      {".999", "as an integer and deas an integer...."},
      {"1e2", "as an integer and decimal fraction..."},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    h.type(std::string(s.typed) + "\r");
    EXPECT_EQ(h.row(6), rateRow);
    EXPECT_EQ(h.at(13, 23, 37), s.row13);
    EXPECT_EQ(h.attr(13, 23), attr(11, 0));
    EXPECT_EQ(h.attr(13, 58), attr(11, 0));
    EXPECT_EQ(h.at(7, 1, 80), blanks(80));
    expectCursor(6, 32);
  }
  h.type("-0.5\r");
  EXPECT_EQ(h.at(6, 1, 40), "  Percent Interest:        -0.500%      ");
  EXPECT_EQ(h.at(13, 19, 45), "Enter the length of the contract in months...");
  expectCursor(7, 31);
}

class AcceptedRate : public MagicEntry,
                     public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(AcceptedRate, ShowsThroughItsPicture) {
  const auto& [typed, shown] = GetParam();
  loan("100000", typed, "360");
  EXPECT_EQ(h.at(6, 1, 20), "  Percent Interest: ");
  EXPECT_EQ(h.at(6, 21, static_cast<int>(std::string_view(shown).size())), shown);
  EXPECT_EQ(h.at(13, 5, 15), "   Suggestions:");
  expectCursor(4, 47);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, AcceptedRate,
    ::testing::Values(std::pair<const char*, const char*>{"8.5", "        8.500%     "},
                      std::pair<const char*, const char*>{"1", "        1.000%     "},
                      std::pair<const char*, const char*>{"-7.25", "       -7.250%     "},
                      std::pair<const char*, const char*>{"98.999", "       98.999%     "},
                      std::pair<const char*, const char*>{"-0.5", "       -0.500%     "},
                      std::pair<const char*, const char*>{"  12.3456 ", "       12.346%     "},
                      std::pair<const char*, const char*>{"-150", "       %-150.000%     "},
                      // Rounded on the 16-digit expansion: 8.1234999... and 1.000499... go up.
                      std::pair<const char*, const char*>{"8.1235", "        8.124%     "},
                      std::pair<const char*, const char*>{"1.0005", "        1.001%     "},
                      std::pair<const char*, const char*>{"98.9995", "       99.000%     "},
                      std::pair<const char*, const char*>{"-98.9995", "       %-99.000%     "}));

class PrincipalShown : public MagicEntry,
                       public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(PrincipalShown, ThroughItsPicture) {
  const auto& [typed, shown] = GetParam();
  h.type(std::string(typed) + "\r");
  EXPECT_EQ(h.at(5, 19, 2 + static_cast<int>(std::string_view(shown).size())), std::string(": ") + shown);
  expectCursor(6, 32);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, PrincipalShown,
    ::testing::Values(std::pair<const char*, const char*>{"0.015", "          0.02"},  // 0.01499999...
                      std::pair<const char*, const char*>{"0.004", "          0.00"},
                      std::pair<const char*, const char*>{"-0.004", "         -0.00"},
                      std::pair<const char*, const char*>{"9999999.995", "  9,999,999.99"},
                      std::pair<const char*, const char*>{"99999999.99", "  %99,999,999.99"},
                      std::pair<const char*, const char*>{"-9999999.99", "  %-9,999,999.99"},
                      std::pair<const char*, const char*>{"1e9", "  %1,000,000,000.00"}));

// A rejected entry is the console's: "Redo from start" on the row below the typing and the
// prompt again at the start of the next row.
TEST_F(MagicEntry, RedoFromStartAtThePrincipalEntryStandsWhereTheConsolePutsIt) {
  h.type("$100\r");
  EXPECT_EQ(h.at(6, 1, 15), "Redo from start");
  expectCursor(7, 1);
  h.type("100000\r");
  EXPECT_EQ(h.at(5, 1, 34), "         Principal:     100,000.00");
  EXPECT_EQ(h.at(6, 1, 31), "  Percent Interest?            ");
  expectCursor(6, 32);
}

struct UnusableTerm {
  const char* loan;  // principal and rate with their Enter
  const char* term;  // refused like 0
};

class TermWithoutAPayment : public MagicEntry, public ::testing::WithParamInterface<UnusableTerm> {};

TEST_P(TermWithoutAPayment, IsClearedAndAskedAgain) {
  const UnusableTerm c = GetParam();
  h.type(std::string(c.loan) + c.term + "\r");
  expectCursor(7, 31);
  EXPECT_EQ(h.at(7, 19, 1), "?");
  EXPECT_EQ(h.at(7, 31, 17), blanks(17));
  EXPECT_EQ(h.at(4, 1, 80), blanks(80));
  h.type("360\r");
  EXPECT_EQ(h.at(7, 19, 1), ":");
  EXPECT_EQ(h.at(4, 5, 15), "Payments equal:");
  EXPECT_EQ(h.row(4).find("NAN"), std::string::npos);
  EXPECT_EQ(h.row(4).find("INF"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, TermWithoutAPayment,
    ::testing::Values(UnusableTerm{"100000\r10\r", "1e-300"},     // as short as 0: divides by 0
                      UnusableTerm{"100000\r-1500\r", "360.5"},   // a negative base to a fraction
                      UnusableTerm{"1e200\r10\r", "1e300"}));     // total interest past every number

// Every loan entry reads its control file: gone before the first visit or before the loan
// after New, it stops the program with the fatal error stop.
struct ControlFileGone {
  const char* name;
  const char* before;  // typed before the file goes
  const char* entry;   // the key that starts the loan entry
};
void PrintTo(const ControlFileGone& c, std::ostream* os) { *os << c.name; }

class MagicControlFile : public ::testing::TestWithParam<ControlFileGone> {};

TEST_P(MagicControlFile, GoneStopsTheEntry) {
  const ControlFileGone& c = GetParam();
  Harness h;
  h.installControlFiles();
  h.start();
  h.type(c.before);
  h.removeFile("KT1032.CXX");
  h.type(c.entry);
  bool found = false;
  for (int row = 1; row <= 24 && !found; ++row)
    found = h.row(row).rfind("File not found in ktmain", 0) == 0;
  EXPECT_TRUE(found);
  EXPECT_EQ(h.at(5, 1, 19), blanks(19));
  h.type("k");
  EXPECT_TRUE(h.ended());
}

INSTANTIATE_TEST_SUITE_P(
    Visits, MagicControlFile,
    ::testing::Values(ControlFileGone{"FirstVisit", "", "m"},
                      // The visit read it before it went; New reads it again.
                      ControlFileGone{"AfterNew", "m100000\r10\r360\r1000\r", "n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kt::test
