// Mortgage 'Magic': the proposed payment and its refusals, and the loans whose figures the
// formula cannot give. A refusal's text lasts only for its pause, so these runs keep the
// screen as it stood at every pause.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/ktmain.h"
#include "main/magic_analysis.h"
#include "main/magic_entry.h"
#include "tests/main/magic_fixture.h"

using magic_test::attr;
using magic_test::blank;
using magic_test::Harness;
using namespace std::chrono_literals;

namespace {

using ktmain::MainState;
using ktmain::runKtmain;

struct OutOfKeys {};

// Keys from a fixed script; the screen is kept each time it is shown, and at every pause.
class WatchDevice : public console::Device {
 public:
  struct Pause {
    std::chrono::milliseconds length;
    console::Screen screen;
  };

  explicit WatchDevice(std::string_view keys) {
    for (char c : keys) keys_.push_back(std::string(1, c));
  }
  void present(const console::Screen& screen) override { shown_ = screen; }
  std::optional<std::string> readKey(std::chrono::milliseconds wait) override {
    if (keys_.empty()) {
      if (wait.count() > 0) throw OutOfKeys{};  // the program waits for more
      return std::nullopt;
    }
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void pause(std::chrono::milliseconds length) override { pauses.push_back({length, shown_}); }
  void beep() override { ++beeps; }

  std::vector<Pause> pauses;
  int beeps = 0;

 private:
  std::deque<std::string> keys_;
  console::Screen shown_;
};

// ktmain run on the test's own thread until the keys are used up.
class WatchedRun {
 public:
  explicit WatchedRun(std::string_view keys) : device_(keys) {
    dir_.installControlFiles();
    files_ = std::make_unique<console::Files>(dir_.dir());
    console::ConsoleSetup setup;
    setup.program = "ktmain";
    setup.device = &device_;
    setup.files = files_.get();
    setup.printer = &printer_;
    con_ = std::make_unique<console::Console>(std::move(setup));
  }
  void runKtmainUntilIdle() {
    try {
      runKtmain(*con_);
    } catch (const OutOfKeys&) {
    }
  }
  console::Console& con() { return *con_; }
  const console::Screen& screen() const { return con_->screen(); }
  const WatchDevice& device() const { return device_; }

 private:
  Harness dir_;  // only its directory and control files
  WatchDevice device_;
  std::unique_ptr<console::Files> files_;
  console::CapturePrinter printer_;
  std::unique_ptr<console::Console> con_;
};

bool showsNotANumber(const console::Screen& screen) {
  for (int row = 1; row <= 25; ++row)
    if (screen.text(row, 1, 80).find("NAN") != std::string::npos) return true;
  return false;
}

TEST(MagicPayment, TheTypedAmountLessOneCentIsShownBeforeThePayoff) {
  WatchedRun run("100000\r10\r360\r1000\r");
  MainState st;
  st.firstPass = 1;
  magic::enterLoan(run.con(), st);
  magic::showSuggestions(run.con(), st, false);
  magic::enterProposedPayment(run.con(), st);
  EXPECT_EQ(run.screen().text(4, 40, 14), "        999.99");
  EXPECT_EQ(st.magic.proposedPayment, 1000 + static_cast<double>(-0.01f));
  EXPECT_EQ(st.magic.payoffMonths, 215);
  EXPECT_EQ(run.screen().text(7, 40, 14), blank(14));  // not shown yet
  EXPECT_EQ(run.screen().text(13, 5, 75), blank(75));  // the suggestions went
  EXPECT_EQ(run.screen().text(14, 20, 60), blank(60));
}

struct Refused {
  const char* loan;     // principal, rate and term, each with its Enter
  const char* payment;  // typed
  const char* text;     // shown at 4, 44 for the pause
};

class RefusedPayment : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedPayment, BeepsShowsItsWordForAPauseAndAsksAgain) {
  const Refused c = GetParam();
  WatchedRun run(std::string("m") + c.loan + c.payment + "\r");
  run.runKtmainUntilIdle();
  const WatchDevice& device = run.device();
  ASSERT_EQ(device.pauses.size(), 1u);
  EXPECT_EQ(device.pauses[0].length, 500ms);
  EXPECT_EQ(device.beeps, 1);
  const console::Screen& during = device.pauses[0].screen;
  const std::string text = c.text;
  EXPECT_EQ(during.text(4, 44, 10), text + blank(10 - static_cast<int>(text.size())));
  EXPECT_EQ(during.cell(4, 44).attr, attr(11, 0));
  // Afterwards the word is gone and the payment is asked for again.
  const console::Screen& after = run.screen();
  EXPECT_EQ(after.text(4, 40, 14), blank(14));
  EXPECT_EQ(after.text(2, 46, 8), "Proposed");
  EXPECT_EQ(after.row(), 4);
  EXPECT_EQ(after.col(), 47);
  EXPECT_EQ(after.text(7, 40, 14), blank(14));
  EXPECT_EQ(after.text(23, 23, 36), blank(36));
  EXPECT_FALSE(showsNotANumber(after));
}

INSTANTIATE_TEST_SUITE_P(
    Payments, RefusedPayment,
    ::testing::Values(
        // Less than a cent above the regular payment of 877.5715700888.
        Refused{"100000\r10\r360\r", "877.58", "...Higher!"},
        Refused{"100000\r10\r360\r", "", "...Higher!"},
        // Cleared by the first payment: no pay-off term to compare.
        Refused{"10000\r12\r12\r", "20000", "...Lower!"},
        Refused{"10000\r12\r12\r", "10100.01", "...Lower!"},
        // A negative term takes a small payment that never covers the interest.
        Refused{"10000\r12\r-12\r", "50", "...Higher!"},
        // A negative rate and payment: the balance creeps towards 5,000 and never reaches 0.
        Refused{"10000\r-12\r-12\r", "-49.99", "...Higher!"}));

TEST(MagicPayment, AfterARefusalTheNextPaymentIsAnalysed) {
  WatchedRun run("m10000\r12\r12\r10100.01\r10100\r");
  run.runKtmainUntilIdle();
  const console::Screen& s = run.screen();
  EXPECT_EQ(run.device().beeps, 1);
  EXPECT_EQ(s.text(7, 40, 14), "             1");
  EXPECT_EQ(s.text(4, 40, 14), "     10,100.00");
  EXPECT_EQ(s.text(7, 68, 6), "  (11)");
  EXPECT_EQ(s.text(12, 19, 41), "Pay-off is 11 months early...            ");
  EXPECT_EQ(s.text(23, 23, 8), "Select: ");
  EXPECT_FALSE(showsNotANumber(s));
}

// Loans that no payment can pay off earlier: every payment is refused, so after the refusal
// the choice line offers the way out instead of asking again and again.
class LoanWithoutAnEarlierPayoff : public ::testing::TestWithParam<Refused> {};

TEST_P(LoanWithoutAnEarlierPayoff, RefusalLeadsToTheChoice) {
  const Refused c = GetParam();
  WatchedRun run(std::string("m") + c.loan + c.payment + "\r");
  run.runKtmainUntilIdle();
  const WatchDevice& device = run.device();
  ASSERT_EQ(device.pauses.size(), 1u);
  EXPECT_EQ(device.beeps, 1);
  const std::string text = c.text;
  EXPECT_EQ(device.pauses[0].screen.text(4, 44, 10), text + blank(10 - static_cast<int>(text.size())));
  EXPECT_EQ(device.pauses[0].screen.text(23, 23, 36), blank(36));
  const console::Screen& after = run.screen();
  EXPECT_EQ(after.text(4, 44, 10), blank(10));
  EXPECT_EQ(after.text(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  EXPECT_EQ(after.cell(23, 23).attr, attr(11, 0));
  for (int col : {32, 43, 53}) EXPECT_EQ(after.cell(23, col).attr, attr(15, 0)) << col;
  EXPECT_EQ(after.border(), 12);
  EXPECT_EQ(after.text(7, 40, 14), blank(14));  // nothing analysed
  EXPECT_EQ(after.text(2, 64, 10), blank(10));
  EXPECT_FALSE(showsNotANumber(after));
}

INSTANTIATE_TEST_SUITE_P(
    Loans, LoanWithoutAnEarlierPayoff,
    ::testing::Values(
        // A negative principal is cleared by any payment at once, or never.
        Refused{"-5000\r10\r360\r", "100", "...Lower!"},
        Refused{"-5000\r10\r360\r", "-100", "...Higher!"},
        // A term of a month or less: the regular payment already clears it at once.
        Refused{"100000\r10\r1\r", "200000", "...Lower!"},
        Refused{"100000\r10\r1\r", "100833.34", "...Higher!"},
        Refused{"100000\r10\r.5\r", "300000", "...Lower!"},
        // All the balance goes as interest in the first month: any payment clears it.
        Refused{"100000\r-1200\r360\r", "5", "...Lower!"},
        Refused{"100000\r-2400\r361\r", "-99999", "...Lower!"}));

struct WayOut {
  const char* key;
  const char* where;  // "another", "new" or "menu"
};

class WayOutOfALoanWithoutAnEarlierPayoff : public ::testing::TestWithParam<WayOut> {};

TEST_P(WayOutOfALoanWithoutAnEarlierPayoff, KeyGoesItsWay) {
  Harness h;
  h.installControlFiles();
  h.start();
  h.type("m-5000\r10\r360\r100\r");
  h.type("x7 ");  // ignored
  EXPECT_EQ(h.at(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  h.type(GetParam().key);
  const std::string where = GetParam().where;
  if (where == "another") {
    EXPECT_EQ(h.at(23, 1, 80), blank(80));
    EXPECT_EQ(h.at(23, 23, 1), " ");
    EXPECT_EQ(h.attr(23, 23), attr(11, 0));
    EXPECT_EQ(h.at(2, 46, 8), "Proposed");
    EXPECT_EQ(h.at(5, 21, 14), "     -5,000.00");  // the same loan
    EXPECT_EQ(h.at(18, 1, 80), blank(80));          // no result to note
    EXPECT_EQ(h.screen().row(), 4);
    EXPECT_EQ(h.screen().col(), 47);
    h.type("100\r");  // refused again, and the way out offered again
    EXPECT_EQ(h.beeps(), 2);
    EXPECT_EQ(h.at(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  } else if (where == "new") {
    EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
    EXPECT_EQ(h.at(4, 1, 80), blank(80));
    EXPECT_EQ(h.at(23, 1, 80), blank(80));
    EXPECT_EQ(h.screen().row(), 5);
    EXPECT_EQ(h.screen().col(), 26);
    h.type("100000\r10\r360\r1000\r");
    EXPECT_EQ(h.at(4, 40, 14), "      1,001.51");
  } else {
    EXPECT_EQ(h.at(13, 26, 28), "   Select choice: _         ");
    EXPECT_EQ(h.at(10, 36, 7), "M E N U");
    EXPECT_EQ(h.at(4, 1, 80), blank(80));
  }
  EXPECT_EQ(h.escaped(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, WayOutOfALoanWithoutAnEarlierPayoff,
                         ::testing::Values(WayOut{"a", "another"}, WayOut{"\r", "another"},
                                           WayOut{"N", "new"}, WayOut{"+", "new"},
                                           WayOut{"q", "menu"}, WayOut{"\x1b", "menu"}));

// A short term that some payments still beat keeps the plain refusal: it asks again.
TEST(MagicPayment, ATermJustOverAMonthIsStillAnalysed) {
  Harness h;
  h.installControlFiles();
  h.start();
  h.type("m100000\r10\r1.5\r200000\r");
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.at(23, 23, 36), blank(36));
  EXPECT_EQ(h.screen().row(), 4);
  EXPECT_EQ(h.screen().col(), 47);
  h.type("80000\r");
  EXPECT_EQ(h.at(7, 40, 14), "             1");
  EXPECT_EQ(h.at(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.row(row).find("NAN"), std::string::npos) << row;
}

TEST(MagicPayment, NegativeTermIsAnalysedAsTheFormulaGoes) {
  WatchedRun run("m10000\r12\r-12\r2000\r");
  run.runKtmainUntilIdle();
  const console::Screen& s = run.screen();
  EXPECT_EQ(s.text(4, 1, 34), "    Payments equal:        -788.49");
  EXPECT_EQ(s.text(7, 21, 14), "           -12");
  EXPECT_EQ(s.text(7, 40, 14), "             5");
  EXPECT_EQ(s.text(4, 40, 14), "      2,060.40");
  EXPECT_EQ(s.text(12, 19, 44), blank(44));  // 17 months "saved" below zero: no sentence
  EXPECT_FALSE(showsNotANumber(s));
}

// Years early for terms of any length come out at once (no year-by-year count), and the
// figures too large for their pictures show the overflow marker, never "NAN".
TEST(MagicPayment, HugeTermsAreAnalysedAtOnce) {
  for (auto [term, sentenceEnd] : {std::pair{"1e15", " years and  5 months early..."},
                                   {"1e300", " years early..."}}) {
    Harness h;
    h.installControlFiles();
    h.start();
    h.type(std::string("m100000\r10\r") + term + "\r1000\r");
    const std::string sentence = h.at(12, 19, 60);
    EXPECT_EQ(sentence.rfind("Pay-off is %", 0), 0u) << sentence;
    EXPECT_NE(sentence.find(sentenceEnd), std::string::npos) << sentence;
    EXPECT_EQ(h.at(23, 23, 8), "Select: ");
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.row(row).find("NAN"), std::string::npos) << row;
  }
}

struct UnusableTerm {
  const char* loan;  // principal and rate with their Enter
  const char* term;  // refused like 0
};

class TermWithoutAPayment : public ::testing::TestWithParam<UnusableTerm> {};

TEST_P(TermWithoutAPayment, IsClearedAndAskedAgain) {
  const UnusableTerm c = GetParam();
  Harness h;
  h.installControlFiles();
  h.start();
  h.type(std::string("m") + c.loan + c.term + "\r");
  EXPECT_EQ(h.screen().row(), 7);
  EXPECT_EQ(h.screen().col(), 31);
  EXPECT_EQ(h.at(7, 19, 1), "?");
  EXPECT_EQ(h.at(7, 31, 17), blank(17));
  EXPECT_EQ(h.at(4, 1, 80), blank(80));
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

}  // namespace
