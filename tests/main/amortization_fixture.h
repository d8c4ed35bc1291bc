#pragma once
// What the schedule tests share: the keys of a schedule's questions, the expected rows built
// from the row pictures, the printed stream split into lines, and a schedule run on its own
// with the state in reach of the test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "main/amortization.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

namespace amort_test {

inline std::string right(std::string_view text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

// The answers of the loan worked out in amortization_expected.h (150,000 at 7.25 % over 240
// months from March 1996, for Ada Lovelace), up to but not including the printer question.
inline const std::string kLoan240 = "Ada Lovelace\r150000\r7.25\r240\rmar\r1996\r\r\r\r";

// The page pause's prompt.
inline const char* const kAnyKey = "Any key to continue, <Esc> to quit...";

// A month or year typed at its question and what the schedule shows for it.
struct EntryCase {
  const char* typed;
  const char* shown;  // "" when refused
};
using MonthCase = EntryCase;
using YearCase = EntryCase;

// One schedule's answers, the worked example unless changed.
struct Loan {
  std::string client = "John Smith";
  std::string principal = "100000", rate = "10", months = "360";
  std::string month = "jan", year = "1995";
  std::string payment = "";  // empty: the calculated payment is accepted
  std::string term = "";     // empty: "N"; "?": "Y" and Enter (unknown); else "Y" and the term
  bool feb29 = false;
  bool printer = false;
  bool handedOver = false;      // no loan figures asked
  bool termAsked = true;        // mode "P" with a higher typed payment skips the term...
  bool februaryAsked = true;    // ...and mode "P" always skips February
};

inline std::string keys(const Loan& l) {
  std::string k = l.client + "\r";
  if (!l.handedOver) k += l.principal + "\r" + l.rate + "\r" + l.months + "\r";
  k += l.month + "\r" + l.year + "\r";
  k += l.payment.empty() ? "\r" : "n" + l.payment + "\r";
  if (l.termAsked) k += l.term.empty() ? "\r" : "y" + (l.term == "?" ? "" : l.term) + "\r";
  if (l.februaryAsked) k += l.feb29 ? "y" : "\r";
  k += l.printer ? "y" : "\r";
  return k;
}

// A detail row as the screen picture lays it out.
inline std::string screenRow(std::string_view no, std::string_view month, std::string_view year,
                             std::string_view interest, std::string_view interestSum,
                             std::string_view principal, std::string_view principalSum,
                             std::string_view balance) {
  return " " + right(no, 3) + "   " + right(month, 2) + "/" + right(year, 2) + "  " +
         right(interest, 9) + " " + right(interestSum, 13) + "  " + right(principal, 9) + " " +
         right(principalSum, 13) + " " + right(balance, 13);
}

// A detail row as the printer picture lays it out, from column 4.
inline std::string printedRow(std::string_view no, std::string_view month, std::string_view year,
                              std::string_view interest, std::string_view interestSum,
                              std::string_view principal, std::string_view principalSum,
                              std::string_view balance) {
  return "   " + right(no, 3) + "   " + right(month, 2) + "/" + right(year, 2) + " " +
         right(interest, 10) + " " + right(interestSum, 13) + " " + right(principal, 10) + " " +
         right(principalSum, 13) + " " + right(balance, 13);
}

// A totals line of the screen: 38 blanks, the label, the figure right-aligned to column 75.
inline std::string screenTotal(std::string_view label, std::string_view figure) {
  return std::string(38, ' ') + std::string(label) + right(figure, 37 - label.size());
}

// A totals line of the printout: column 4, 39 blanks, the label, the figure to column 78.
inline std::string printedTotal(std::string_view label, std::string_view figure) {
  return "   " + std::string(39, ' ') + std::string(label) + right(figure, 36 - label.size());
}

class ScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override { h.installControlFiles(); }

  // ktmain started, A at the menu, N at "Change name?": the client's name is asked.
  void openSchedule() {
    h.start();
    h.type("A");
    h.type("n");
  }
  void runSchedule(const Loan& loan) {
    openSchedule();
    h.type(keys(loan));
  }
  // The preparer's name and address on file.
  void preparer(const std::string& name, const std::string& address) {
    h.writeFile("KT1031.CXX", kt::test::line(name));
    h.writeFile("KT1030.CXX", kt::test::line(address));
  }
  bool pausing() const { return h.at(21, 23, 37) == kAnyKey; }
  // `key` at each page pause until the totals; the number of pauses.
  int pageThrough(std::string_view key = " ") {
    int pauses = 0;
    while (pausing() && pauses < 400) {
      ++pauses;
      h.type(key);
    }
    return pauses;
  }
  bool atMainMenu() const { return h.at(13, 29, 14) == "Select choice:" && !h.ended(); }
  bool waitsForAnotherSchedule() const { return h.at(23, 5, 23) == "Another Schedule? (Y/N)"; }

  // The screen shows exactly this text from row, col on.
  ::testing::AssertionResult showsAt(int row, int col, std::string_view text) const {
    const std::string shown = h.at(row, col, static_cast<int>(text.size()));
    if (shown == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << row << "," << col << ": '" << shown
                                         << "'\n   expected: '" << text << "'";
  }

  std::vector<std::string> printedLines() const {
    std::vector<std::string> lines;
    const std::string bytes = h.printer();
    std::size_t from = 0;
    for (std::size_t at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
      lines.push_back(bytes.substr(from, at - from));
    if (from < bytes.size()) lines.push_back(bytes.substr(from));
    return lines;
  }
  // The printed row of a payment number ("" when there is none).
  std::string printedRowOf(int no) const {
    const std::string prefix = "   " + right(std::to_string(no), 3) + "   ";
    for (const std::string& l : printedLines())
      if (l.size() == 78 && l.compare(0, prefix.size(), prefix) == 0) return l;
    return "";
  }
  int printedRowCount() const {
    int rows = 0;
    while (!printedRowOf(rows + 1).empty()) ++rows;
    return rows;
  }
  bool printedLineIs(std::string_view text) const {
    for (const std::string& l : printedLines())
      if (l == text) return true;
    return false;
  }
  // The printed stream against the expected lines, line by line so a difference names its
  // line and figure, then whole.
  void expectPrinted(const std::vector<std::string>& expected) const {
    const std::vector<std::string> printed = printedLines();
    for (std::size_t i = 0; i < expected.size() && i < printed.size(); ++i)
      EXPECT_EQ(printed[i], expected[i]) << "printed line " << i + 1;
    EXPECT_EQ(printed.size(), expected.size());
    std::string bytes;
    for (const std::string& l : expected) bytes += l + "\r\n";
    EXPECT_TRUE(h.printer() == bytes);
  }

  kt::test::Harness h;
};

// The schedule run on its own, as What-If hands it a loan: the state and where it goes next
// stay in reach of the test.
inline ktmain::MainState g_state;
inline ktmain::Next g_next = ktmain::Next::Exit;
inline void scheduleBody(console::Console& con) {
  g_next = amortization::runAmortization(con, g_state);
}

class HandOverTest : public ScheduleTest {
 protected:
  void SetUp() override {
    ScheduleTest::SetUp();
    g_state = ktmain::MainState{};
    g_next = ktmain::Next::Exit;
  }
  void handOver(double principal, double rate, double months) {
    g_state.factorsSaved = 1;
    g_state.analyzerReturn = 1;
    g_state.scheduleMark = "A";
    g_state.factors = ktmain::LoanFactors{principal, rate, months};
  }
  void startBody() { h.startBody(&scheduleBody, "ktmain"); }
};

}  // namespace amort_test
