// Mortgage 'Magic's analysis of a proposed payment: the payment less a cent, its refusals, the
// comparison grid, the summary box with the pay-off sentence, the reduction and the yield, and
// the loans whose figures the formula cannot give. A refusal's text lasts only for its pause,
// so some runs keep the screen as it stood at every pause.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "main/ktmain.h"
#include "platform/disk_files.h"
#include "main/magic_analysis.h"
#include "main/magic_entry.h"
#include "tests/main/magic_fixture.h"

namespace kt::test {
namespace {

using namespace std::chrono_literals;
using ktmain::MainState;
using ktmain::runKtmain;

// Types loans and proposed payments into ktmain and compares the figures, sentences and colours it
// draws with what is expected at exact rows and columns. Most tests go through the fixture's
// harness, entering a loan first, then a payment, then "a" for another payment or "n" for a new
// loan, so later checks depend on what earlier analyses left on the screen. Tests of text that
// lasts only during a pause use a scripted device instead, which stores the screen at every pause
// and ends the run by an exception once its keys are used up. Parameter tables hold the boundary
// cases, and the numbers in them follow from the loan and from the cent taken off the typed
// amount.
class MagicAnalysis : public MagicFixture {};

// Thrown by the device to unwind out of a program that would otherwise wait for a key that never
// comes. It has no base class, so a handler must name it, as runKtmainUntilIdle does.
struct OutOfKeys {};

// Keys from a fixed script; the screen is kept each time it is shown, and at every pause.
class WatchDevice : public console::Device {
 public:
  // One pause with the screen as it stood then. The screen is held by value, so what the program
  // draws afterwards cannot change the picture a test looks at later.
  struct Pause {
    std::chrono::milliseconds length;
    console::Screen screen;
  };

  // Makes one key of every character, so "10\r" becomes three keys, the last being Enter. A key
  // that needs more than one character cannot be scripted this way.
  explicit WatchDevice(std::string_view keys) {
    for (char c : keys) keys_.push_back(std::string(1, c));
  }
  // Keeps a copy of the latest screen shown, because pause() is given only a length and has to
  // take its picture from here.
  void present(const console::Screen& screen) override { shown_ = screen; }
  // Hands out the keys in order whatever the wait is, so the script runs without real delays. With
  // no keys left the length of the wait decides: a zero wait is a mere look at the keyboard and
  // gets "no key", while a positive one ends the run.
  std::optional<std::string> readKey(std::chrono::milliseconds wait) override {
    if (keys_.empty()) {
      // Returning no key here could leave the program asking for ever, since this device gets no
      // more keys after construction. The throw stops it at the very entry it was waiting at, with
      // the screen intact.
      if (wait.count() > 0) throw OutOfKeys{};  // the program waits for more
      return std::nullopt;
    }
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // Does not sleep: the length is noted for the test to compare, and the last presented screen is
  // stored with it. A 500 ms pause therefore costs the test no time.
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
  // The console is set up with plain pointers to the device, the files and the printer, all of
  // them members of this object. They have to exist before the console is made and outlive it,
  // which is why it is created last.
  explicit WatchedRun(std::string_view keys) : device_(keys) {
    dir_.installControlFiles();
    files_ = std::make_unique<platform::DiskFiles>(dir_.dir());
    console::ConsoleSetup setup;
    setup.program = "ktmain";
    setup.device = &device_;
    setup.files = files_.get();
    setup.printer = &printer_;
    con_ = std::make_unique<console::Console>(std::move(setup));
  }
  // Runs on the calling thread, so no waiting or locking is needed before the screen is read. It
  // returns when the program ends by itself or when the keys run out; any other exception passes
  // through to the test.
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
  // The order of these members matters, as they are destroyed from the last to the first: the
  // console goes before the printer, files and device it points to, and the directory goes after
  // the files opened on it.
  Harness dir_;  // only its directory and control files
  WatchDevice device_;
  std::unique_ptr<console::Files> files_;
  console::CapturePrinter printer_;
  std::unique_ptr<console::Console> con_;
};

// Looks for the text on each of the 25 rows by itself, in capitals only. A figure broken across
// the end of a row would not be found.
bool showsNotANumber(const console::Screen& screen) {
  for (int row = 1; row <= 25; ++row)
    if (screen.text(row, 1, 80).find("NAN") != std::string::npos) return true;
  return false;
}

// The values stay text because they are typed as keys. That lets a case use spellings such as
// "1e15" or "60.5" and tests the entry together with the arithmetic.
struct Loan {
  const char* principal;
  const char* rate;
  const char* term;
};
// The regular monthly payments of these three loans are 877.57, 2,212.27 and 1,082.39. The
// payments in the tables below are chosen around those amounts, so changing a loan here
// invalidates their expected figures.
constexpr Loan kClassic{"100000", "10", "360"};
constexpr Loan kFifteenYears{"250000", "6.75", "180"};
constexpr Loan kFiveYears{"45000", "15.5", "60"};

// ---------------------------------------------------------------- the proposed payment

TEST(MagicPayment, TheTypedAmountLessOneCentIsShownBeforeThePayoff) {
  // The script holds just the keys of the two entries, without the "m" of the menu, because the
  // steps are called directly. That way the test can look at the screen after the payment is taken
  // and before any analysis is drawn.
  WatchedRun run("100000\r10\r360\r1000\r");
  MainState st;
  st.firstPass = 1;
  magic::enterLoan(run.con(), st);
  magic::showSuggestions(run.con(), st, false);
  magic::enterProposedPayment(run.con(), st);
  EXPECT_EQ(run.screen().text(4, 40, 14), "        999.99");
  // The cent is a 32-bit value widened to 64 bits, which is not quite 0.01: the result is about
  // 999.9900000002 rather than 999.99. The comparison is exact, so writing 999.99 here would fail.
  EXPECT_EQ(st.magic.proposedPayment, 1000 + static_cast<double>(-0.01f));
  // At 999.99 a month the loan would take about 215.9 months. The fraction is dropped, not
  // rounded, which gives 215.
  EXPECT_EQ(st.magic.payoffMonths, 215);
  EXPECT_EQ(run.screen().text(7, 40, 14), blanks(14));  // not shown yet
  EXPECT_EQ(run.screen().text(13, 5, 75), blanks(75));  // the suggestions went
  EXPECT_EQ(run.screen().text(14, 20, 60), blanks(60));
}

// A rejected entry is the console's: "Redo from start" on the row below the typing, the prompt
// again at the start of the next row, and the loan's screen left as it is under them.
TEST_F(MagicAnalysis, RedoFromStartAtThePaymentEntryStandsWhereTheConsolePutsIt) {
  // The typing starts at 4, 47, after a prompt of two blanks at column 45. The message then takes
  // the first 15 columns of row 5, leaving "pal:" of "Principal:", and the second typing goes over
  // "Perc" of row 6, leaving "ent Interest:".
  loan("100000", "10", "360");
  h.type("1,000\r");
  EXPECT_EQ(h.at(4, 45, 8), "  1,000 ");
  EXPECT_EQ(h.at(5, 1, 34), "Redo from startpal:     100,000.00");
  EXPECT_EQ(h.at(6, 1, 3), "  P");  // the prompt of two blanks, nothing typed yet
  expectCursor(6, 3);
  EXPECT_EQ(h.at(13, 5, 74), kFirstSet);  // still waiting for a payment
  // A beep belongs to a refused payment. An entry that cannot be read as a number is turned down
  // earlier, before there is a payment to judge, and stays silent.
  EXPECT_EQ(h.beeps(), 0);
  h.type("1000\r");
  EXPECT_EQ(h.at(6, 1, 19), "  1000ent Interest:");
  // The figure is not the 999.99 that was entered but the level payment that clears the loan in
  // exactly 215 months, which is slightly more.
  EXPECT_EQ(h.at(4, 40, 14), "      1,001.51");
  EXPECT_EQ(h.at(9, 59, 15), "   (100,600.83)");
  EXPECT_EQ(h.at(23, 23, 36), kChoiceLine);
}

// Used by two suites with different outcomes after the refusal. The loan carries its own Enter
// keys, while the payment does not: the tests add that one, so an empty payment means Enter alone.
struct Refused {
  const char* loan;     // principal, rate and term, each with its Enter
  const char* payment;  // typed
  const char* text;     // shown at 4, 44 for the pause
};

// Needs no harness fixture, because each test builds a WatchedRun of its own from its parameter.
class RefusedPayment : public ::testing::TestWithParam<Refused> {};

// The run ends by itself: after the refusal the program asks for a payment again, finds no keys
// and is stopped there. What is left on the screen is therefore the renewed entry, and the refusal
// has to be read from the stored pause.
TEST_P(RefusedPayment, BeepsShowsItsWordForAPauseAndAsksAgain) {
  const Refused c = GetParam();
  WatchedRun run(std::string("m") + c.loan + c.payment + "\r");
  run.runKtmainUntilIdle();
  const WatchDevice& device = run.device();
  // Must stop the test on failure, since the first pause is indexed below. A count of one also
  // shows that neither the menu nor the loan entry pauses on the way.
  ASSERT_EQ(device.pauses.size(), 1u);
  EXPECT_EQ(device.pauses[0].length, 500ms);
  EXPECT_EQ(device.beeps, 1);
  const console::Screen& during = device.pauses[0].screen;
  const std::string text = c.text;
  // Ten columns are compared for both words. "...Higher!" fills them and "...Lower!" leaves one
  // blank, which would reveal a digit of the payment still standing behind the shorter word.
  EXPECT_EQ(during.text(4, 44, 10), text + blanks(10 - static_cast<int>(text.size())));
  EXPECT_EQ(during.cell(4, 44).attr, attr(11, 0));
  // Afterwards the word is gone and the payment is asked for again.
  const console::Screen& after = run.screen();
  EXPECT_EQ(after.text(4, 40, 14), blanks(14));
  EXPECT_EQ(after.text(2, 46, 8), "Proposed");
  EXPECT_EQ(after.row(), 4);
  // The prompt of two blanks starts at column 45, so typing begins at 47. The same position is
  // expected after every refusal that asks again.
  EXPECT_EQ(after.col(), 47);
  EXPECT_EQ(after.text(7, 40, 14), blanks(14));
  EXPECT_EQ(after.text(23, 23, 36), blanks(36));
  EXPECT_FALSE(showsNotANumber(after));
}

// Every typed amount loses a cent before it is judged. 10100.01 becomes 10,100.00, which is
// exactly 10,000 plus the first month's 1 percent, so nothing is left for a second month. In the
// last case -49.99 becomes -50.00, and a balance shrinking by 1 percent while 50 is added settles
// at 50 / 0.01 = 5,000.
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

// Refused payments next to the first one analysed: each refusal beeps, pauses and asks again
// with the loan's screen as it was; the next cent is analysed.
struct Boundary {
  // Also becomes part of the test's name, so it must be unique within the suite and made of
  // characters googletest accepts there, without spaces.
  const char* name;
  Loan loan;
  // Tried one after the other on the same loan, so the second refusal also shows that the first
  // one left the entry usable.
  std::vector<const char*> refused;
  std::vector<TextAt> afterRefusal;  // besides what every refusal leaves
  const char* accepted;
  std::vector<TextAt> analysed;
};
// Found by googletest through the argument's type. Without it a failing case would be reported as
// a dump of the structure's bytes.
void PrintTo(const Boundary& b, std::ostream* os) { *os << b.name; }

// The fixture already brings the googletest base class with it, so the parameter is added through
// WithParamInterface. TestWithParam would bring in a second copy of that base.
class RefusalBoundary : public MagicAnalysis, public ::testing::WithParamInterface<Boundary> {};

// Compares the whole entry state after each refusal and then analyses an accepted payment on the
// same screen, so leftovers of a refusal would show up in the analysis as well.
TEST_P(RefusalBoundary, RefusesAndThenAnalysesTheNextCent) {
  const Boundary& b = GetParam();
  loan(b.loan.principal, b.loan.rate, b.loan.term);
  // Beeps and pauses are counted from here, after the loan is in, so that whatever the way to this
  // point produced does not enter into the counts.
  const int beeps = h.beeps();
  const auto pauses = h.pauses().size();
  int refusals = 0;
  for (const char* typed : b.refused) {
    SCOPED_TRACE(typed);
    pay(typed);
    ++refusals;
    EXPECT_EQ(h.beeps(), beeps + refusals);
    EXPECT_EQ(h.pauses().size(), pauses + static_cast<std::size_t>(refusals));
    EXPECT_EQ(h.at(4, 40, 14), blanks(14));
    expectTextAt(h, b.afterRefusal);
    // The suggestions in rows 13 and 14 disappear with the first payment and are not drawn again
    // for the next try, although the invitation in row 11 stays.
    EXPECT_EQ(h.at(13, 1, 80), blanks(80));
    EXPECT_EQ(h.at(14, 1, 80), blanks(80));
    EXPECT_EQ(h.at(11, 19, 46), "Select any proposed (higher) payment amount...");
    EXPECT_EQ(h.at(7, 40, 14), blanks(14));
    EXPECT_EQ(h.at(23, 1, 80), blanks(80));
    EXPECT_EQ(h.at(2, 46, 8), "Proposed");
    expectCursor(4, 47);
  }
  pay(b.accepted);
  // The accepted payment must add no beep. Comparing with the number of refusals shows that it was
  // not turned down first and analysed later.
  EXPECT_EQ(h.beeps(), beeps + refusals);
  expectTextAt(h, b.analysed);
  expectNoNotANumber();
}

INSTANTIATE_TEST_SUITE_P(
    Payments, RefusalBoundary,
    ::testing::Values(
        // Less one cent 2,212.27, below the regular 2,212.2737.
        Boundary{"ACentTooLittle", kFifteenYears, {"2212.28"}, {{4, 54, "    "}}, "2212.29",
                 {{4, 40, "      2,219.43"},
                  {12, 19, "Pay-off is  1 month early..."},
                  {11, 1, "               SUMMARY ════════════════════════════════════════╗   SAVE ↑       "}}},
        Boundary{"ClearedWithTheFirstPayment", {"10000", "12", "12"}, {"10100.01"}, {}, "10100",
                 {{7, 40, "             1"},
                  {4, 40, "     10,100.00"},
                  {7, 68, "  (11)"},
                  {12, 19, "Pay-off is 11 months early...            "},
                  {23, 23, "Select: "}}},
        // The last cent that still leaves something for a second month.
        Boundary{"TheLastCentBeforeClearingAtOnce", kFiveYears, {"50000", "45581.26"}, {}, "45581.24",
                 {// The typed "45581.24" reaches column 54, one past the picture.
                  {4, 1, "    Payments equal:       1,082.39    │     45,581.254   │       %44,498.86     "},
                  {7, 1, "  Term (in months):             60    │             1    │           (59)       "},
                  {9, 1, "    Total Interest:      19,943.62    │        581.25    │    (19,362.37) *     "},
                  {12, 1, "               ║  Pay-off is  4 years and 11 months early...   ║                "},
                  {13, 1, "               ║  ..reducing interest charges by 97 percent.   ║                "},
                  {14, 1, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   43.51%   ║                "}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Loans that no payment can pay off earlier: every payment is refused, so after the refusal
// the choice line offers the way out instead of asking again and again.
class LoanWithoutAnEarlierPayoff : public ::testing::TestWithParam<Refused> {};

// The keys end with the payment, so the run stops at the first wait after the refusal. Here that
// wait is the choice line; in the ordinary refusals it is the payment entry.
TEST_P(LoanWithoutAnEarlierPayoff, RefusalLeadsToTheChoice) {
  const Refused c = GetParam();
  WatchedRun run(std::string("m") + c.loan + c.payment + "\r");
  run.runKtmainUntilIdle();
  const WatchDevice& device = run.device();
  ASSERT_EQ(device.pauses.size(), 1u);
  EXPECT_EQ(device.beeps, 1);
  const std::string text = c.text;
  EXPECT_EQ(device.pauses[0].screen.text(4, 44, 10), text + blanks(10 - static_cast<int>(text.size())));
  // The choice line has to come after the pause, not together with the word, so row 23 is still
  // blank in the stored picture.
  EXPECT_EQ(device.pauses[0].screen.text(23, 23, 36), blanks(36));
  const console::Screen& after = run.screen();
  EXPECT_EQ(after.text(4, 44, 10), blanks(10));
  EXPECT_EQ(after.text(23, 23, 36), kChoiceLine);
  EXPECT_EQ(after.cell(23, 23).attr, attr(11, 0));
  // These columns hold the letters A, N and Q of the three choices, which stand out from the rest
  // of the line.
  for (int col : {32, 43, 53}) EXPECT_EQ(after.cell(23, col).attr, attr(15, 0)) << col;
  EXPECT_EQ(after.border(), 12);
  EXPECT_EQ(after.text(7, 40, 14), blanks(14));  // nothing analysed
  // An analysis would put the heading "Difference" here. Its absence shows that the refusal went
  // to the choice without drawing the comparison.
  EXPECT_EQ(after.text(2, 64, 10), blanks(10));
  EXPECT_FALSE(showsNotANumber(after));
}

// One month of the 100,000 loan costs 100,833.33 and a third of a cent. 100833.34 less a cent
// falls just short of that, while 200,000 clears the loan at once, so no payment lies between the
// two refusals. At -2400 percent a month turns 100,000 into -100,000; taking off -99,999.01 leaves
// -0.99, which is again no balance to pay on.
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

// A short term that some payments still beat keeps the plain refusal: it asks again.
TEST_F(MagicAnalysis, ATermJustOverAMonthIsStillAnalysed) {
  // 200,000 clears the loan in the first month and is refused. 80,000 leaves about 20,833 of the
  // 100,833 owed after a month, so it runs for roughly 1.26 months, cut to 1, which is still below
  // the term of 1.5.
  h.type("100000\r10\r1.5\r200000\r");
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.at(23, 23, 36), blanks(36));
  expectCursor(4, 47);
  h.type("80000\r");
  EXPECT_EQ(h.at(7, 40, 14), "             1");
  EXPECT_EQ(h.at(23, 23, 36), kChoiceLine);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.row(row).find("NAN"), std::string::npos) << row;
}

// ---------------------------------------------------------------- the analysis screen

// The first analysis of a visit, whole: the grid of present, proposed and difference, the
// summary box, the savings note and the choice line, each in its colour.
struct FirstCase {
  // Serves as the test's name too, and is what PrintTo shows for a failing case.
  const char* name;
  Loan loan;
  const char* payment;
  Rows rows;  // the rows of this loan's figures
};
void PrintTo(const FirstCase& c, std::ostream* os) { *os << c.name; }

class FirstAnalysis : public MagicAnalysis, public ::testing::WithParamInterface<FirstCase> {};

// The loan's own rows and the fixed rows below add up to rows 1 to 23, so a stray character
// anywhere in that area fails the test. Colours are sampled at chosen cells instead of being
// compared throughout.
TEST_P(FirstAnalysis, ShowsTheWholeComparison) {
  const FirstCase& c = GetParam();
  loan(c.loan.principal, c.loan.rate, c.loan.term);
  pay(c.payment);
  expectRows(h, c.rows);
  expectRows(h, {
      {1, "                                                                                "},
      {2, "                           Present           Proposed          Difference       "},
      {3, "                     ─────────────────┬──────────────────┬─────────────────     "},
      {8, "                     ─────────────────┼──────────────────┼─────────────────     "},
      {10, "                     ─────────────────┴──────────────────┴─────────────────     "},
      {11, "               SUMMARY ════════════════════════════════════════╗   SAVE ↑       "},
      {15, "               ╚═══════════════════════════════════════════════╝                "},
      {16, "                                                                                "},
      {17, "                                                                                "},
      {18, "  NOTE:  Before placing your savings in a bank, investigate the EXCESS OF PAY-  "},
      {19, "  MENTS ANNUAL percentage YIELD.  Savings invested here may pay a much greater  "},
      {20, "  interest equivalent!  After your mortgage is paid off, assault other commit-  "},
      {21, "  ments similarly, highest interest first... Refrain from NEW credit spending!  "},
      {22, "                                                                                "},
      {23, "                      Select: <A>nother, <N>ew, or <Q>uit                       "},
  });
  // Row and column on the left, expected colour on the right. The 27 at 9, 75 is colour 11 with 16
  // added for blinking, which applies to the star beside the saved interest and not to the figures
  // near it.
  const std::pair<std::pair<int, int>, std::uint8_t> colours[] = {
      {{2, 28}, attr(14, 0)}, {{2, 46}, attr(14, 0)}, {{2, 64}, attr(14, 0)},
      {{3, 22}, attr(11, 0)}, {{4, 39}, attr(11, 0)}, {{4, 73}, attr(11, 0)},
      {{7, 72}, attr(11, 0)}, {{8, 58}, attr(11, 0)}, {{8, 75}, attr(11, 0)},
      {{9, 75}, attr(27, 0)}, {{10, 75}, attr(11, 0)}, {{11, 16}, attr(14, 0)},
      {{11, 64}, attr(14, 0)}, {{11, 68}, attr(15, 0)}, {{11, 73}, attr(15, 0)},
      {{12, 16}, attr(14, 0)}, {{12, 19}, attr(11, 0)}, {{13, 19}, attr(11, 0)},
      {{14, 19}, attr(15, 0)}, {{14, 60}, attr(15, 0)}, {{14, 64}, attr(14, 0)},
      {{15, 40}, attr(14, 0)}, {{15, 64}, attr(14, 0)}, {{18, 65}, attr(15, 0)},
      {{19, 35}, attr(11, 0)}, {{23, 23}, attr(11, 0)}, {{23, 31}, attr(11, 0)},
      {{23, 32}, attr(15, 0)}, {{23, 43}, attr(15, 0)}, {{23, 53}, attr(15, 0)},
      {{23, 54}, attr(11, 0)},
  };
  for (const auto& [at, want] : colours) {
    EXPECT_EQ(h.attr(at.first, at.second), want) << at.first << "," << at.second;
  }
  expectSavingsNote();
  // Border and foreground are part of what the analysis leaves set, not of the cells, so comparing
  // rows and colours would not notice a change in them.
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_EQ(h.screen().foreground(), 14);
  expectNoNotANumber();
}

// The yield is the interest saved over the extra money paid, divided by the years of the proposed
// term. Classic: 123.94 x 215 is about 26,647; 100,600.83 over that is 3.775, and over 215 / 12 =
// 17.92 years it gives 21.07 percent. Paid off in 5 months there is no such division: 359.86 over
// 1,171.91 x 5 is 6.14 percent.
INSTANTIATE_TEST_SUITE_P(
    Loans, FirstAnalysis,
    ::testing::Values(
        FirstCase{"Classic", kClassic, "1000",
                  {
                      {4, "    Payments equal:         877.57    │      1,001.51    │         123.94       "},
                      {5, "         Principal:     100,000.00    │    100,000.00    │          (-0-)       "},
                      {6, "  Percent Interest:        10.000%    │       10.000%    │          (-0-)       "},
                      // Months and interest saved in parentheses that hug the figures.
                      {7, "  Term (in months):            360    │           215    │          (145)       "},
                      {9, "    Total Interest:     215,925.77    │    115,324.93    │   (100,600.83) *     "},
                      {12, "               ║  Pay-off is 12 years and  1 month early...    ║                "},
                      {13, "               ║  ..reducing interest charges by 47 percent.   ║                "},
                      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   21.07%   ║                "},
                  }},
        FirstCase{"FifteenYears", kFifteenYears, "2323",
                  {
                      {4, "    Payments equal:       2,212.27    │      2,329.48    │         117.20       "},
                      {5, "         Principal:     250,000.00    │    250,000.00    │          (-0-)       "},
                      {6, "  Percent Interest:         6.750%    │        6.750%    │          (-0-)       "},
                      {7, "  Term (in months):            180    │           165    │           (15)       "},
                      {9, "    Total Interest:     148,209.26    │    134,363.58    │    (13,845.67) *     "},
                      {12, "               ║  Pay-off is  1 year and  3 months early...    ║                "},
                      {13, "               ║  ..reducing interest charges by  9 percent.   ║                "},
                      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =    5.21%   ║                "},
                  }},
        // Paid off within a year: the yield has no years factor.
        FirstCase{"PaidOffWithinAYear", {"10000", "12", "12"}, "2000",
                  {
                      {4, "    Payments equal:         888.49    │      2,060.40    │       1,171.91       "},
                      {5, "         Principal:      10,000.00    │     10,000.00    │          (-0-)       "},
                      {6, "  Percent Interest:        12.000%    │       12.000%    │          (-0-)       "},
                      {7, "  Term (in months):             12    │             5    │            (7)       "},
                      {9, "    Total Interest:         661.85    │        301.99    │       (359.86) *     "},
                      {12, "               ║  Pay-off is  7 months early...                ║                "},
                      {13, "               ║  ..reducing interest charges by 54 percent.   ║                "},
                      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =    6.14%   ║                "},
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The typed amount, less a cent, is the exact level payment: the balance is not yet 0 after
// the twelfth payment, so no month is saved.
TEST_F(MagicAnalysis, NoMonthSavedShowsNoSentenceAndNoYield) {
  // All the digits are needed: less the 32-bit cent the amount is 888.4878867834, the level
  // payment itself. An amount in whole cents would miss it on one side or the other, giving a
  // refusal or a saved month.
  loan("10000", "12", "12");
  h.type("888.497886783193\r");
  EXPECT_EQ(h.at(7, 40, 14), "            12");
  EXPECT_EQ(h.at(7, 68, 6), "   (0)");
  EXPECT_EQ(h.at(4, 64, 11), "      0.00 ");
  EXPECT_EQ(h.at(9, 59, 15), "         (0.00)");
  EXPECT_EQ(h.at(12, 17, 47), blanks(47));
  EXPECT_EQ(h.at(13, 19, 42), "..reducing interest charges by  0 percent.");
  EXPECT_EQ(h.at(14, 19, 42), "EXCESS OF PAYMENTS ANNUAL YIELD =    0.00%");
  // Extra payment and saving are both shown as 0.00 here, so a yield taken as the ratio of the two
  // must still be printed as a number.
  expectNoNotANumber();
}

// Months saved around the sentence boundaries: the months at 7, 64 and the sentence at 12, 19;
// on the loans of their own the rest of the analysis as well.
struct SavedFigures {
  const char* payment;    // 4, 40 (14)
  const char* term;       // 7, 40 (14)
  const char* saved;      // 9, 59 (16)
  const char* reduction;  // 13, 19 (43)
  const char* yield;      // 14, 19 (43)
};
// The figures are optional: cases that only probe the wording of the sentence leave them out, and
// the test then compares just the months and the sentence.
struct Saved {
  Loan loan;
  const char* typed;
  const char* months;    // 7, 64 (11)
  const char* sentence;  // from 12, 19, in a field of 44
  std::optional<SavedFigures> figures;
};

class MonthsSaved : public MagicAnalysis, public ::testing::WithParamInterface<Saved> {};

// Checks the same count in two places, as a figure in the grid and as words in the box, since
// years and months are split from it separately for the sentence.
TEST_P(MonthsSaved, FiguresAndSentence) {
  const Saved& s = GetParam();
  loan(s.loan.principal, s.loan.rate, s.loan.term);
  pay(s.typed);
  EXPECT_EQ(h.at(7, 64, 11), s.months);
  const std::string sentence = s.sentence;
  // The field is compared up to column 63, right before the edge of the box, with the sentence
  // padded by blanks. Text left behind a short sentence would therefore be caught.
  EXPECT_EQ(h.at(12, 17, 47), "  " + sentence + blanks(45 - static_cast<int>(sentence.size())));
  if (s.figures) {
    EXPECT_EQ(h.at(4, 40, 14), s.figures->payment);
    EXPECT_EQ(h.at(7, 40, 14), s.figures->term);
    EXPECT_EQ(h.at(9, 59, 16), s.figures->saved);
    EXPECT_EQ(h.at(13, 19, 43), s.figures->reduction);
    EXPECT_EQ(h.at(14, 19, 43), s.figures->yield);
  }
  expectNoNotANumber();
}

// The level payment shown moves in steps of whole months. 2296.04 less a cent does not exceed the
// payment for 169 months, so 11 are saved; one cent more drops the term to 168 and the payment
// jumps to 2,304.23. 2304.24 is the last cent that saves 12 months and 2304.25 the first that
// saves 13. Counts of 12, 24 and 36 name years without months.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, MonthsSaved,
    ::testing::Values(
        // The classic loan: where the sentence changes its words.
        Saved{kClassic, "877.78", "       (1) ", "Pay-off is  1 month early...", std::nullopt},
        Saved{kClassic, "882.27", "      (12) ", "Pay-off is  1 year early...", std::nullopt},
        Saved{kClassic, "882.70", "      (13) ", "Pay-off is  1 year and  1 month early...", std::nullopt},
        Saved{kClassic, "883.14", "      (14) ", "Pay-off is  1 year and  2 months early...", std::nullopt},
        Saved{kClassic, "887.73", "      (24) ", "Pay-off is  2 years early...", std::nullopt},
        Saved{kClassic, "888.70", "      (26) ", "Pay-off is  2 years and  2 months early...", std::nullopt},
        Saved{kClassic, "1000", "     (145) ", "Pay-off is 12 years and  1 month early...", std::nullopt},
        Saved{kClassic, "1100", "     (190) ", "Pay-off is 15 years and 10 months early...", std::nullopt},
        // The smallest whole cents giving each count; a cent lower gives one month less.
        Saved{kFifteenYears, "2212.29", "       (1) ", "Pay-off is  1 month early...",
              SavedFigures{"      2,219.43", "           179", "       (931.41) ", "..reducing interest charges by  1 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    4.87% "}},
        Saved{kFifteenYears, "2219.44", "       (2) ", "Pay-off is  2 months early...",
              SavedFigures{"      2,226.67", "           178", "     (1,861.63) ", "..reducing interest charges by  1 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    4.90% "}},
        Saved{kFifteenYears, "2296.04", "      (11) ", "Pay-off is 11 months early...",
              SavedFigures{"      2,296.03", "           169", "    (10,179.89) ", "..reducing interest charges by  7 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.11% "}},
        Saved{kFifteenYears, "2296.05", "      (12) ", "Pay-off is  1 year early...",
              SavedFigures{"      2,304.23", "           168", "    (11,098.14) ", "..reducing interest charges by  7 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.13% "}},
        Saved{kFifteenYears, "2304.24", "      (12) ", "Pay-off is  1 year early...",
              SavedFigures{"      2,304.23", "           168", "    (11,098.14) ", "..reducing interest charges by  7 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.13% "}},
        Saved{kFifteenYears, "2304.25", "      (13) ", "Pay-off is  1 year and  1 month early...",
              SavedFigures{"      2,312.54", "           167", "    (12,015.19) ", "..reducing interest charges by  8 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.16% "}},
        Saved{kFifteenYears, "2312.55", "      (14) ", "Pay-off is  1 year and  2 months early...",
              SavedFigures{"      2,320.95", "           166", "    (12,931.04) ", "..reducing interest charges by  9 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.18% "}},
        Saved{kFifteenYears, "2401.85", "      (23) ", "Pay-off is  1 year and 11 months early...",
              SavedFigures{"      2,401.85", "           157", "    (21,119.21) ", "..reducing interest charges by 14 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.42% "}},
        Saved{kFifteenYears, "2401.86", "      (24) ", "Pay-off is  2 years early...",
              SavedFigures{"      2,411.45", "           156", "    (22,022.94) ", "..reducing interest charges by 15 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.45% "}},
        Saved{kFifteenYears, "2411.47", "      (25) ", "Pay-off is  2 years and  1 month early...",
              SavedFigures{"      2,421.19", "           155", "    (22,925.44) ", "..reducing interest charges by 15 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.48% "}},
        Saved{kFifteenYears, "2526.40", "      (36) ", "Pay-off is  3 years early...",
              SavedFigures{"      2,537.76", "           144", "    (32,772.29) ", "..reducing interest charges by 22 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.83% "}},
        Saved{kFifteenYears, "2537.77", "      (37) ", "Pay-off is  3 years and  1 month early...",
              SavedFigures{"      2,549.29", "           143", "    (33,660.09) ", "..reducing interest charges by 23 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.86% "}},
        Saved{kFiveYears, "1082.41", "       (1) ", "Pay-off is  1 month early...",
              SavedFigures{"      1,094.58", "            59", "       (363.19) ", "..reducing interest charges by  2 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =   10.27% "}},
        Saved{kFiveYears, "1245.19", "      (12) ", "Pay-off is  1 year early...",
              SavedFigures{"      1,263.82", "            48", "     (4,280.32) ", "..reducing interest charges by 21 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =   12.29% "}},
        Saved{kFiveYears, "1263.83", "      (13) ", "Pay-off is  1 year and  1 month early...",
              SavedFigures{"      1,283.28", "            47", "     (4,629.28) ", "..reducing interest charges by 23 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =   12.52% "}},
        Saved{kFiveYears, "1537.61", "      (24) ", "Pay-off is  2 years early...",
              SavedFigures{"      1,570.98", "            36", "     (8,388.31) ", "..reducing interest charges by 42 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =   15.90% "}},
        Saved{kFiveYears, "1571.00", "      (25) ", "Pay-off is  2 years and  1 month early...",
              SavedFigures{"      1,606.31", "            35", "     (8,722.77) ", "..reducing interest charges by 44 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =   16.31% "}},
        Saved{kFiveYears, "2117.75", "      (36) ", "Pay-off is  3 years early...",
              SavedFigures{"      2,192.60", "            24", "    (12,321.11) ", "..reducing interest charges by 62 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =   23.12% "}},
        Saved{kFiveYears, "2192.62", "      (37) ", "Pay-off is  3 years and  1 month early...",
              SavedFigures{"      2,274.03", "            23", "    (12,640.86) ", "..reducing interest charges by 63 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =   24.06% "}},
        // The reduction is 9.4999998 and 54.4999985 in 64 bits; held in 32 bits it is 9.5 and
        // 54.5, shown 10 and 55.
        Saved{{"100000", "5.766", "360"}, "603.38", "      (29) ", "Pay-off is  2 years and  5 months early...",
              SavedFigures{"        604.11", "           331", "    (10,492.97) ", "..reducing interest charges by 10 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    5.89% "}},
        Saved{{"100000", "6.533", "240"}, "1137.17", "     (121) ", "Pay-off is 10 years and  1 month early...",
              SavedFigures{"      1,143.94", "           119", "    (43,275.25) ", "..reducing interest charges by 55 percent. ", "EXCESS OF PAYMENTS ANNUAL YIELD =    9.25% "}}));
// Both expected texts include the blanks before the parenthesis, because its position is what is
// being tested. The saved interest is left out for cases that look at the months alone.
struct Parentheses {
  const char* principal;
  const char* rate;
  const char* term;
  const char* payment;
  const char* months;  // 7, 68 to 73
  const char* saved;   // 9, 59 to 73; nullptr: not looked at
};

class SavedParentheses : public MagicAnalysis, public ::testing::WithParamInterface<Parentheses> {};

// The opening parenthesis has to move left as the figure grows, while the closing one keeps its
// column, so the comparison covers the whole field and not just the digits.
TEST_P(SavedParentheses, HugTheFigureByItsSize) {
  const Parentheses c = GetParam();
  loan(c.principal, c.rate, c.term);
  pay(c.payment);
  EXPECT_EQ(h.at(7, 68, 6), c.months);
  if (c.saved) {
    EXPECT_EQ(h.at(9, 59, 15), c.saved);
  }
}

// The field for the months is six columns wide. 2000 - 215 = 1785 fills it together with both
// parentheses; 20000 - 215 = 19785 has no room left for the opening one. A minus sign takes a
// column like a digit: -200 - 215 = -415 still fits, and -2000 - 215 = -2215 does not.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SavedParentheses,
    ::testing::Values(Parentheses{"1000", "12", "12", "90", "   (1)", "         (5.19)"},
                      Parentheses{"1000", "12", "12", "100", "   (2)", "        (10.36)"},
                      Parentheses{"25000", "9", "60", "600", "  (10)", "     (1,065.20)"},
                      Parentheses{"100000", "10", "360", "1100", " (190)", "   (128,548.66)"},
                      Parentheses{"5000000", "10", "360", "60000", " (218)", "  7,249,137.17)"},
                      Parentheses{"100000", "10", "2000", "1000", "(1785)", nullptr},
                      Parentheses{"100000", "10", "20000", "1000", "19785)", nullptr},
                      // Negative figures: the "(" stands before the minus sign.
                      Parentheses{"100000", "-5", "360", "200", "  (91)", "   (-11,117.29)"},
                      Parentheses{"10000", "12", "-12", "2000", " (-17)", "      (-840.14)"},
                      Parentheses{"10000", "12", "-3", "2000", "  (-8)", nullptr},
                      Parentheses{"100000", "10", "-200", "1000", "(-415)", nullptr},
                      Parentheses{"100000", "10", "-2000", "1000", "-2215)", nullptr}));

// ---------------------------------------------------------------- wide and odd loans

TEST(MagicPayment, NegativeTermIsAnalysedAsTheFormulaGoes) {
  // With a term of -12 the formula gives 10,000 x 0.01 / (1 - 1.01^12), about 100 / -0.1268, which
  // is the regular payment of -788.49. The proposed 2,000 still pays off normally in 5 months.
  WatchedRun run("m10000\r12\r-12\r2000\r");
  run.runKtmainUntilIdle();
  const console::Screen& s = run.screen();
  EXPECT_EQ(s.text(4, 1, 34), "    Payments equal:        -788.49");
  EXPECT_EQ(s.text(7, 21, 14), "           -12");
  EXPECT_EQ(s.text(7, 40, 14), "             5");
  EXPECT_EQ(s.text(4, 40, 14), "      2,060.40");
  EXPECT_EQ(s.text(12, 19, 44), blanks(44));  // 17 months "saved" below zero: no sentence
  EXPECT_FALSE(showsNotANumber(s));
}

// Years early for terms of any length come out at once (no year-by-year count), and the
// figures too large for their pictures show the overflow marker, never "NAN".
struct HugeTerm {
  // Only the end of the sentence is given, because the number of years is too large for its
  // picture and the test does not pin down its digits.
  const char* term;
  const char* sentenceEnd;
};

class HugeTerms : public MagicAnalysis, public ::testing::WithParamInterface<HugeTerm> {};

// The result must not depend on counting the years one at a time, which would never finish for
// these terms. For 1e15 the 215 months still count: 1e15 leaves 4 when divided by 12, and 4 - 215
// leaves 5, hence the 5 months. At 1e300 a double cannot hold single months any more.
TEST_P(HugeTerms, AreAnalysedAtOnce) {
  const HugeTerm& c = GetParam();
  loan("100000", "10", c.term);
  pay("1000");
  const std::string sentence = h.at(12, 19, 60);
  // The percent sign in front of a figure marks one that is wider than its picture.
  EXPECT_EQ(sentence.rfind("Pay-off is %", 0), 0u) << sentence;
  EXPECT_NE(sentence.find(c.sentenceEnd), std::string::npos) << sentence;
  EXPECT_EQ(h.at(23, 23, 8), "Select: ");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.row(row).find("NAN"), std::string::npos) << row;
}

INSTANTIATE_TEST_SUITE_P(Terms, HugeTerms,
                         ::testing::Values(HugeTerm{"1e15", " years and  5 months early..."},
                                           HugeTerm{"1e300", " years early..."}));

// Makes three analyses of one loan in a row, so that the list of noted results can be compared
// with the figures the grid showed earlier. The saved months follow from the terms: 360 - 317 = 43
// is 3 years and 7 months, and 360 - 277 = 83 is 6 years and 11 months.
TEST_F(MagicAnalysis, MillionAtThreePercentAndItsThirtyTwoBitCopies) {
  loan("1000000", "3", "360");
  EXPECT_EQ(h.at(14, 20, 55), "         4,566             4,918               5,269   ");
  pay("4566");
  expectRows(h, {
      {4, "    Payments equal:       4,216.04    │      4,571.72    │         355.68       "},
      {5, "         Principal:   1,000,000.00    │  1,000,000.00    │          (-0-)       "},
      {6, "  Percent Interest:         3.000%    │        3.000%    │          (-0-)       "},
      {7, "  Term (in months):            360    │           317    │           (43)       "},
      {9, "    Total Interest:     517,774.52    │    449,234.40    │    (68,540.12) *     "},
      {12, "               ║  Pay-off is  3 years and  7 months early...   ║                "},
      {13, "               ║  ..reducing interest charges by 13 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =    2.30%   ║                "},
  });
  h.type("a");
  pay("5000");
  EXPECT_EQ(h.at(9, 59, 16), "   (130,676.52) ");
  EXPECT_EQ(h.at(12, 19, 42), "Pay-off is  6 years and 11 months early...");
  h.type("a");
  pay("9000");
  EXPECT_EQ(h.at(4, 60, 15), "      4,803.38 ");
  EXPECT_EQ(h.at(7, 60, 15), "         (230) ");
  // The list is looked at after the choice of another payment, once the third analysis has been
  // noted. Its fourth line has to be still empty.
  h.type("a");
  expectRows(h, {
      {13, "       Suggestions:    1/12 of 16 Pmts     1/12 of 17 Pmts     1/12 of 18 Pmts  "},
      {14, "                            5,620             5,972               6,323         "},
      // 68,540.12 in the grid; the 32-bit copy of the same saving shows 68,540.13.
      {18, "   │ Noted Results:       1     4,571.72      317        68,540.13     2.30% │  "},
      {19, "   │                      2     5,007.57      277       130,676.52     2.58% │  "},
      {20, "   │                      3     9,019.42      130       345,249.34     5.10% │  "},
      {21, "   │                                                                         │  "},
  });
}

// Follows figures that are too wide through the loan, the analysis and the list of results. The
// positions matter as much as the digits, because an overflowing figure pushes or covers what
// stands beside it.
TEST_F(MagicAnalysis, TwentyMillionOverflowsEveryPictureThatIsTooNarrow) {
  loan("20000000", "9", "360");
  expectRows(h, {
      {4, "    Payments equal:      %160,924.52                                            "},
      {5, "         Principal:   %20,000,000.00                                            "},
      {14, "                           %174,334            %187,744              %201,155   "},
  });
  pay("200000");
  expectRows(h, {
      {4, "    Payments equal:      %160,924.52  │     %200,265.65  │       %39,341.13     "},
      {5, "         Principal:   %20,000,000.00  │  %20,000,000.00  │          (-0-)       "},
      {6, "  Percent Interest:         9.000%    │        9.000%    │          (-0-)       "},
      {7, "  Term (in months):            360    │           185    │          (175)       "},
      // No "(" from 1,000,000.00 on, and the wider figure covers the blinking star.
      {9, "    Total Interest:   %37,932,828.42  │  %17,049,145.86  │  %20,883,682.56)     "},
      {12, "               ║  Pay-off is 14 years and  7 months early...   ║                "},
      {13, "               ║  ..reducing interest charges by 55 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   18.61%   ║                "},
  });
  // At this size a 32-bit number can hold only even whole amounts, so 20,883,682.56 becomes
  // 20,883,682.00. Near 200,000 the steps are 1/64, which turns 200,265.65 into 200,265.66.
  h.type("a");
  // 32-bit copies (200,265.66; 20,883,682.00) overflow their fields and the row wraps on.
  EXPECT_EQ(h.row(18), cp437("   │ Noted Results:       1     %200,265.66      185       %20,883,682.00    18."));
  EXPECT_EQ(h.at(19, 1, 4), "61%" + chr(179));
  EXPECT_EQ(h.at(14, 15, 66), "             %174,334            %187,744              %201,155   ");
  // Another blanks the Difference payment over columns 60-74 only: the overflowing figure
  // reached 75, and its last digit stays.
  expectRows(h, {
      {4, "    Payments equal:      %160,924.52  │                  │                3     "},
      {5, "         Principal:   %20,000,000.00  │  %20,000,000.00  │          (-0-)       "},
      {9, "    Total Interest:   %37,932,828.42  │                  │                      "},
  });
}

// Terms are rounded for display but compared unrounded. 60.2 shows as 60 and saves 0.2 months,
// shown as (0); 60.5 shows as 61 and saves 0.5, shown as (1). Neither is a whole month, so the
// sentence stays blank even beside the (1).
TEST_F(MagicAnalysis, FractionalTermsSaveLessThanAMonthAndShowNoSentence) {
  loan("45000", "15.5", "60.2");
  EXPECT_EQ(h.at(7, 21, 14), "            60");
  pay("1080.02");
  expectRows(h, {
      {4, "    Payments equal:       1,080.01    │      1,082.39    │           2.39       "},
      {7, "  Term (in months):             60    │            60    │            (0)       "},
      {9, "    Total Interest:      20,016.40    │     19,943.62    │        (72.78) *     "},
      {12, "               ║                                               ║                "},
      {13, "               ║  ..reducing interest charges by  0 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   10.16%   ║                "},
  });
  // Starts a new loan in the same visit, so the second half also shows that nothing of the first
  // analysis remains in the compared rows.
  h.type("n");
  loan("45000", "15.5", "60.5");
  pay("1076.47");
  expectRows(h, {
      {4, "    Payments equal:       1,076.46    │      1,082.39    │           5.94       "},
      {7, "  Term (in months):             61    │            60    │            (1)       "},
      {9, "    Total Interest:      20,125.65    │     19,943.62    │       (182.04) *     "},
      {12, "               ║                                               ║                "},
      {13, "               ║  ..reducing interest charges by  1 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   10.22%   ║                "},
  });
}

// Interest is negative on both sides, so the saving is -27.06 - (-24.98) = -2.08. Divided by
// -27.06 this is a reduction of 8 percent, without a sign, while the yield, -2.08 over 75.74 x 11,
// stays negative at -0.25 percent.
TEST_F(MagicAnalysis, NegativeRateRunsTheFormulasAsWritten) {
  loan("10000", "-0.5", "12");
  EXPECT_EQ(h.at(14, 20, 55), "           899               969               1,038   ");
  pay("850");
  expectRows(h, {
      {4, "    Payments equal:         831.08    │        906.82    │          75.74       "},
      {5, "         Principal:      10,000.00    │     10,000.00    │          (-0-)       "},
      {6, "  Percent Interest:        -0.500%    │       -0.500%    │          (-0-)       "},
      {7, "  Term (in months):             12    │            11    │            (1)       "},
      // The saving is -2.08: its "(" stands left of the minus sign rather than over it.
      {9, "    Total Interest:         -27.06    │        -24.98    │        (-2.08) *     "},
      {12, "               ║  Pay-off is  1 month early...                 ║                "},
      {13, "               ║  ..reducing interest charges by  8 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =   -0.25%   ║                "},
  });
  // The noted result must keep the minus signs of both the saving and the yield, and the columns
  // have to line up as they do for positive figures.
  h.type("a");
  EXPECT_EQ(h.row(18), cp437("   │ Noted Results:       1       906.82       11            -2.08    -0.25% │  "));
}

// A refused payment too large for the Proposed figure's picture runs past the ten columns the
// refusal's word covers; none of its digits may stay.
class MagicOverflow : public MagicFixture {};

// The comparison runs from column 40 to the edge of the screen, so it does not depend on how far
// each of the three figures reaches. They are typed in turn on one screen, and digits left by a
// longer one would still be there after the next.
TEST_F(MagicOverflow, RefusedOverflowingPaymentLeavesNoDigitOfItsFigure) {
  loan("100000", "10", "360");
  for (const char* typed : {"200000", "1e15", "99999999"}) {
    SCOPED_TRACE(typed);
    const int beeps = h.beeps();
    pay(typed);
    EXPECT_EQ(h.beeps(), beeps + 1);
    EXPECT_EQ(h.at(4, 40, 41), blanks(41)) << "first analysis: no grid yet";
    expectCursor(4, 47);
  }
}

// Once an analysis has been drawn, row 4 has grid bars at columns 39 and 58, and a wide figure
// runs over the second. Blanking the row alone would leave a gap in the grid, so the bar has to be
// drawn again, with blanks on both sides of it.
TEST_F(MagicOverflow, AfterAnotherTheGridBarUnderTheOverflowComesBack) {
  classicAnalysis();
  h.type("a");
  for (const char* typed : {"200000", "1e15"}) {
    SCOPED_TRACE(typed);
    pay(typed);
    EXPECT_EQ(h.at(4, 39, 22), chr(179) + blanks(18) + chr(179) + blanks(2));
    EXPECT_EQ(h.at(4, 61, 20), blanks(20));
    expectCursor(4, 47);
  }
  // And the entry goes on as usual.
  pay("1200");
  // The choice line appears after an analysis, so seeing it here shows that 1200 was accepted
  // after the two refusals.
  EXPECT_EQ(h.at(23, 23, 8), "Select: ");
}

}  // namespace
}  // namespace kt::test
