/*
 * Runs one analysis of paying a loan off faster: a proposed payment is typed, simulated and
 * compared with the loan as entered. The steps share the loan in st.factors and the figures in
 * st.magic, so their order matters. enterProposedPayment leaves the pay-off term, showAnalysis
 * turns it into a level payment, and the grid, the interest and the summary build on that.
 * clearForAnother then wipes only what changes with the next payment.
 */
#include "main/magic_analysis.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>

#include "console/screen_writes.h"
#include "figures/level_payment.h"
#include "figures/magic_figures.h"
#include "main/magic_notes.h"

namespace magic {
namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::chr;
using console::formattedAt;
using console::rep;
using figures::magic::Payoff;
using figures::magic::hasEarlierPayoff;
using figures::magic::interestSavedParenColumn;
using figures::magic::kLessOneCent;
using figures::magic::monthsSavedParenColumn;
using figures::magic::ratioOrZero;
using figures::magic::simulatePayoff;
using figures::magic::singleCopy;
using figures::magic::splitMonthsSaved;
using figures::magic::suggestedPayment;
using namespace std::chrono_literals;

// Indexed by the set number in showSuggestions, where set n starts at 13 + 3n payments; the
// numbers in these texts have to stay in step with that formula.
constexpr const char* kSuggestionLabels[] = {
    "   Suggestions:    1/12 of 13 Pmts     1/12 of 14 Pmts     1/12 of 15 Pmts",
    "   Suggestions:    1/12 of 16 Pmts     1/12 of 17 Pmts     1/12 of 18 Pmts",
    "   Suggestions:    1/12 of 19 Pmts     1/12 of 20 Pmts     1/12 of 21 Pmts",
};

// A refused payment: the word over the payment figure for a moment, then the entry again. The
// word is padded to the ten columns that "...Higher!" covers, or to the end of a figure that
// overflowed its picture, so no digit shows beside a shorter word nor stays after it. Where
// the overflow ran over the grid's bar, the bar is put back.
void refusePayment(Console& con, std::string_view text, int figureEnd) {
  constexpr int kWordCol = 44, kBarCol = 58;
  // An ordinary figure fills columns 40 to 53, so figureEnd is 54 and the width 54 - 44 = 10. The
  // largest figureEnd, 81, gives 37, which reaches column 80.
  const int width = std::max(10, figureEnd - kWordCol);
  con.position(4, kWordCol);
  con.beep();
  std::string word(text);
  word.resize(static_cast<std::size_t>(width), ' ');
  con.writeText(word, false);
  con.pause(500ms);
  blanksAt(con, 4, kWordCol, width);
  if (kWordCol + width > kBarCol && con.screen().cell(4, 39).code == 179)
    at(con, 4, kBarCol, chr(179));
}

// One line of the grid from column 22 to 75, with `tee` where the columns meet it.
void gridLine(Console& con, int row, int tee) {
  at(con, row, 22, rep(17, 196) + chr(tee) + rep(18, 196) + chr(tee) + rep(17, 196));
}

void drawGrid(Console& con, const ktmain::MainState& st) {
  const MagicLoan& m = st.magic;
  gridLine(con, 10, 193);
  for (int row = 4; row <= 9; ++row) {
    at(con, row, 39, chr(179));
    at(con, row, 58, chr(179));
  }
  at(con, 5, 69, "(-0-)");
  at(con, 6, 69, "(-0-)");
  gridLine(con, 3, 194);
  con.colour(27, 0);
  at(con, 9, 75, "*");
  con.colour(15, 0);
  at(con, 11, 68, "SAVE " + chr(24));
  con.colour(14, 0);
  at(con, 2, 64, "Difference");
  con.colour(11, 0);
  // Drawn after the vertical bars because its crosses replace them at columns 39 and 58 of row 8.
  gridLine(con, 8, 197);

  const double monthsSaved = st.factors.termMonths - m.payoffMonths;
  formattedAt(con, 7, 68, "#####)", {monthsSaved});
  if (const int col = monthsSavedParenColumn(monthsSaved)) at(con, 7, col, "(");
}

void showInterest(Console& con, ktmain::MainState& st) {
  MagicLoan& m = st.magic;
  const double principal = st.factors.principal;
  // Interest is everything paid less the principal: 12 payments of 100 on a loan of 1,000 give
  // 200. showSummary reads both interest fields, so it has to run after this.
  m.regularInterest = m.regularPayment * st.factors.termMonths - principal;
  m.payoffInterest = m.proposedPayment * m.payoffMonths - principal;
  const double saved = m.regularInterest - m.payoffInterest;
  formattedAt(con, 9, 5, "Total Interest:   #,###,###.##", {m.regularInterest});
  formattedAt(con, 9, 40, "  #,###,###.##", {m.payoffInterest});
  formattedAt(con, 9, 59, "  #,###,###.##)", {saved});
  if (const int col = interestSavedParenColumn(saved)) at(con, 9, col, "(");
}

// The pay-off sentence for Y years and M months early; none when both are 0.
void showPayoffSentence(Console& con, double y, double m) {
  // The tests compare exactly, so y and m are expected as whole numbers; a negative value matches
  // no branch and prints nothing.
  con.position(12, 19);
  if (y > 1 && m == 1) {
    con.writeFormatted("Pay-off is ## years and ## month early...", {y, m}, false);
  } else if (y == 1 && m == 0) {
    con.writeFormatted("Pay-off is ## year early...", {y}, false);
  } else if (y == 0 && m == 1) {
    con.writeFormatted("Pay-off is ## month early...", {m}, false);
  } else if (y == 1 && m == 1) {
    con.writeFormatted("Pay-off is ## year and ## month early...", {y, m}, false);
  } else if (y == 0 && m > 1) {
    con.writeFormatted("Pay-off is ## months early...", {m}, false);
  } else if (y > 1 && m > 1) {
    con.writeFormatted("Pay-off is ## years and ## months early...", {y, m}, false);
  } else if (y > 1 && m == 0) {
    con.writeFormatted("Pay-off is ## years early...", {y}, false);
  } else if (y == 1 && m > 1) {
    con.writeFormatted("Pay-off is ## year and ## months early...", {y, m}, false);
  }
}

void showSummary(Console& con, ktmain::MainState& st) {
  MagicLoan& m = st.magic;
  splitMonthsSaved(st.factors.termMonths - m.payoffMonths, m.yearsEarly, m.monthsEarly);
  drawSummaryBox(con);
  con.colour(11, 0);
  showPayoffSentence(con, m.yearsEarly, m.monthsEarly);

  const double saved = m.regularInterest - m.payoffInterest;
  m.reductionPercent = singleCopy(ratioOrZero(saved * 100 / m.regularInterest));
  formattedAt(con, 13, 19, "..reducing interest charges by ## percent.", {m.reductionPercent});

  const double years = m.payoffMonths / 12;
  const double excess = m.proposedPayment - m.regularPayment;
  // The return on the extra money is divided by the years only from 12 months up; a shorter
  // pay-off is not scaled to a year. Saving 6,000 with 100 extra for 120 months gives 6,000 / (100
  // * 120 * 10) * 100 = 5 percent. At exactly 12 months, years is 1 and both formulas agree.
  if (m.payoffMonths < 12) {
    m.excessYield = ratioOrZero(saved / (excess * m.payoffMonths)) * 100;
  } else {
    m.excessYield = ratioOrZero(saved / (excess * m.payoffMonths * years)) * 100;
  }
  con.colour(15, 0);
  formattedAt(con, 14, 19, "EXCESS OF PAYMENTS ANNUAL YIELD = ####.##%", {m.excessYield});
}

}  // namespace

void showSuggestions(Console& con, ktmain::MainState& st, bool afterAnother) {
  int set = 0;
  if (afterAnother) {
    const float noted = st.magic.sampleCount;
    // The count already includes the result just noted, so the third analysis brings up set 1,
    // with 16, 17 and 18 payments; from the sixth on the last set stays.
    set = noted < 3 ? 0 : (noted < 6 ? 1 : 2);
  }
  const double first = 13 + 3 * set;
  const double rp = st.magic.regularPayment;
  con.colour(3, 0);
  at(con, 13, 5, kSuggestionLabels[set]);
  const double a = suggestedPayment(rp, first), b = suggestedPayment(rp, first + 1),
               c = suggestedPayment(rp, first + 2);
  if (afterAnother) {
    formattedAt(con, 14, 15, "             ##,###            ##,###              ##,###   ", {a, b, c});
  } else {
    formattedAt(con, 14, 20, "        ##,###            ##,###              ##,###   ", {a, b, c});
    con.colour(11, 0);
  }
}

bool enterProposedPayment(Console& con, ktmain::MainState& st) {
  MagicLoan& m = st.magic;
  const ktmain::LoanFactors& loan = st.factors;
  const bool canPayOffEarlier = hasEarlierPayoff(loan.principal, loan.ratePercent, m.regularPayment);
  for (;;) {
    con.colour(14, 0);
    at(con, 2, 46, "Proposed");
    con.colour(11, 0);
    m.payoffMonths = 0;
    m.proposedPayment = 0;
    m.balance = st.factors.principal;
    m.yearsEarly = 0;
    con.position(4, 45);
    m.proposedPayment = con.enterDouble("  ");
    // The cent comes off before the comparison: with a regular payment of 500.00, typing 500.00
    // gives 499.99 and is refused as too low.
    m.proposedPayment = m.proposedPayment + kLessOneCent;
    con.colour(11, 0);
    blanksAt(con, 13, 5, 75);
    blanksAt(con, 14, 20, 60);
    formattedAt(con, 4, 40, "     ##,###.##", {m.proposedPayment});
    // Taken right after the write, while the cursor still marks the figure's end. A cursor no
    // longer on row 4 means the figure reached the edge, hence column 81, one past the last.
    const int figureEnd = con.screen().row() == 4 ? con.screen().col() : 81;
    if (m.proposedPayment < m.regularPayment) {
      refusePayment(con, "...Higher!", figureEnd);
    } else {
      const figures::magic::PayoffRun payoff =
          simulatePayoff(m.proposedPayment, loan.principal, loan.ratePercent);
      m.payoffMonths = payoff.months;
      m.balance = payoff.balance;
      switch (payoff.payoff) {
        case Payoff::Found: return true;
        // Paid off with the first payment: no shorter term to compare with.
        case Payoff::ClearsAtOnce: refusePayment(con, "...Lower!", figureEnd); break;
        case Payoff::NeverClears: refusePayment(con, "...Higher!", figureEnd); break;
      }
    }
    // Asking again would never end for this loan.
    if (!canPayOffEarlier) return false;
  }
}

Choice askChoice(Console& con) {
  con.colour(11, 0);
  at(con, 23, 23, "Select: < >nother, < >ew, or < >uit ");
  con.colour(15, 0);
  // These three columns are the gaps between the angle brackets of the line above; rewording that
  // line moves them.
  at(con, 23, 32, "A");
  at(con, 23, 43, "N");
  at(con, 23, 53, "Q");
  con.colour(14, 0, 12);
  for (;;) {
    const std::string key = con.waitKey();
    if (key == "a" || key == "A" || key == "\r") return Choice::Another;
    if (key == "n" || key == "N" || key == "+") return Choice::New;
    if (key == "q" || key == "Q" || key == "\x1b" || key == "-") return Choice::Quit;
  }
}

void clearChoice(Console& con) {
  con.colour(11, 0);
  blanksAt(con, 23, 23, 40);
}

void showAnalysis(Console& con, ktmain::MainState& st) {
  MagicLoan& m = st.magic;
  const ktmain::LoanFactors& loan = st.factors;
  con.colour(11, 0);
  blanksAt(con, 11, 19, 60);
  formattedAt(con, 4, 40, "     ##,###.##", {m.proposedPayment});
  formattedAt(con, 7, 40, "         #####", {m.payoffMonths});
  // The typed payment is no longer needed once the term is known; from here the field holds the
  // level payment for payoffMonths. It has to be replaced before the difference, the interest and
  // the yield are computed from it.
  m.proposedPayment = figures::magicPayment(loan.principal, loan.ratePercent, m.payoffMonths);
  formattedAt(con, 5, 40, "  #,###,###.##", {loan.principal});
  formattedAt(con, 6, 40, "       ##.###%", {loan.ratePercent});
  formattedAt(con, 4, 40, "     ##,###.##", {m.proposedPayment});
  formattedAt(con, 4, 64, "  #,###.## ", {m.proposedPayment - m.regularPayment});
  showSavingsNote(con, st);

  drawGrid(con, st);
  showInterest(con, st);
  showSummary(con, st);
}

void clearForAnother(Console& con, ktmain::MainState& st) {
  // Rows 18-21 hold the savings note only until the first result is noted; after that they belong
  // to the Noted Results table. The note is therefore cleared once, before noteResult draws there;
  // clearing on every round would erase earlier results.
  if (st.firstPass == 1) {
    for (int row = 18; row <= 21; ++row) blanksAt(con, row, 1, 80);
    st.firstPass = 2;
  }
  clearChoice(con);
  for (int row : {4, 7, 9}) {
    blanksAt(con, row, 40, 20);
    // The 20 blanks run from column 40 to 59 and take the bar at 58 with them.
    at(con, row, 58, chr(179));
  }
  blanksAt(con, 4, 60, 15);
  blanksAt(con, 7, 60, 15);
  blanksAt(con, 9, 60, 17);
  blanksAt(con, 11, 60, 17);
}

}  // namespace magic
