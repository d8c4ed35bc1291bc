/*
 * Asks for everything a schedule needs and stores it in the AmortSchedule that the run, the screen
 * and the printer read later. enterScheduleParameters sets the order: client, loan, first month
 * and year, payment, term, February charge, printer. The loan is either typed in or taken over
 * from saved factors, and it must be settled before settlePayment can work out the payment.
 * Entries that would break the run, such as a zero loan or a fraction of a month, are asked for
 * again in place.
 */
#include "main/amort_entry.h"

#include <array>
#include <cmath>

#include "console/keys.h"
#include "console/number_text.h"
#include "console/screen_writes.h"
#include "figures/amort_compute.h"

namespace amortization {
namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::formattedAt;
using figures::schedule::rateCountsForNothing;
using ktmain::MainState;

struct MonthName {
  const char* forms[3];
  const char* shown;  // nine characters, blank-filled
};

// The position in this table is the month number less 1, and both monthOfText and enterFirstMonth
// count on that, so the order must stay.
constexpr std::array<MonthName, 12> kMonths = {{
    {{"Jan", "JAN", "jan"}, "January  "}, {{"Feb", "FEB", "feb"}, "February "},
    {{"Mar", "MAR", "mar"}, "March    "}, {{"Apr", "APR", "apr"}, "April    "},
    {{"May", "MAY", "may"}, "May      "}, {{"Jun", "JUN", "jun"}, "June     "},
    {{"Jul", "JUL", "jul"}, "July     "}, {{"Aug", "AUG", "aug"}, "August   "},
    {{"Sep", "SEP", "sep"}, "September"}, {{"Oct", "OCT", "oct"}, "October  "},
    {{"Nov", "NOV", "nov"}, "November "}, {{"Dec", "DEC", "dec"}, "December "},
}};

bool whole(float v) { return std::floor(v) == v; }

bool isP(const std::string& mode) { return mode == "P" || mode == "p"; }

// The answer of a yes/no question as a letter: Enter gives `enterMeans`; other keys ignored.
char yesNo(Console& con, char enterMeans) {
  // The letter comes back in the case it was typed, since callers echo it on the screen; isYes and
  // answerOf accept both cases.
  for (;;) {
    const std::string key = con.waitKey();
    if (key.size() != 1) continue;
    const char k = key[0];
    if (k == 'Y' || k == 'y' || k == 'N' || k == 'n') return k;
    if (k == console::key::kEnter) return enterMeans;
  }
}

bool isYes(char letter) { return letter == 'Y' || letter == 'y'; }
Answer answerOf(char letter) { return isYes(letter) ? Answer::Yes : Answer::No; }

// Fills the same rows 11 to 13 as enterLoan, but only shows the figures and asks nothing.
void showHandedOverLoan(Console& con, AmortSchedule& s) {
  con.colour(14, 0);
  at(con, 11, 17, "Amount of loan? $");
  con.colour(11, 0);
  formattedAt(con, 11, 32, "  #,###,###.##", {s.loanAmount});
  con.colour(14, 0);
  at(con, 12, 17, "Interest rate?      ");
  con.colour(11, 0);
  formattedAt(con, 12, 32, "    ##.## %  ", {s.yearlyRate});
  con.colour(14, 0);
  at(con, 13, 17, "How many months? ");
  con.colour(11, 0);
  formattedAt(con, 13, 34, "#,### months", {s.amortMonths});
}

void enterLoan(Console& con, AmortSchedule& s) {
  con.colour(14, 0);
  at(con, 11, 17, "Loan Principal?  ");
  con.colour(11, 0);
  // A zero principal is asked for again, as no payment can be worked out from it.
  do {
    con.position(11, 34);
    s.loanAmount = con.enterDouble(" ");
  } while (s.loanAmount == 0);
  formattedAt(con, 11, 31, "  #,###,###.##", {s.loanAmount});

  con.colour(14, 0);
  at(con, 12, 17, "Interest rate?      ");
  con.colour(11, 0);
  for (;;) {
    con.position(12, 32);
    s.yearlyRate = con.enterFloat("");
    if (!rateCountsForNothing(s.yearlyRate)) break;
    // A rate too small to count is refused like 0, and its figures taken away.
    if (s.yearlyRate != 0) blanksAt(con, 12, 32, 48);
  }
  formattedAt(con, 12, 32, "    ##.### %  ", {s.yearlyRate});

  con.colour(14, 0);
  at(con, 13, 17, "How many months? ");
  con.colour(11, 0);
  con.position(13, 34);
  s.amortMonths = con.enterFloat("");
  con.colour(14, 0);
  at(con, 13, 17, "How many months? ");
  // Months must count whole payments.
  while (s.amortMonths <= 0 || !whole(s.amortMonths)) {
    con.colour(11, 0);
    // A refused figure such as 7.5 is wiped before the next try, while a 0 is simply asked for
    // again.
    if (s.amortMonths != 0) blanksAt(con, 13, 34, 12);
    con.position(13, 34);
    s.amortMonths = con.enterFloat("");
  }
  con.colour(11, 0);
  formattedAt(con, 13, 34, "#,### months", {s.amortMonths});
}

void enterFirstMonth(Console& con, AmortSchedule& s) {
  con.colour(14, 0);
  at(con, 14, 17, "First payment month? ");
  con.colour(11, 0);
  for (;;) {
    con.position(14, 38);
    s.firstMonthText = con.enterString("");
    s.rowMonth = monthOfText(s.firstMonthText);
    if (s.rowMonth >= 1 && s.rowMonth <= 12 && whole(s.rowMonth)) {
      // The test above keeps the index within 0 to 11: "sep" gives 9, so entry 8, and "September"
      // replaces the typed text. The blank-filled names also cover whatever longer text stood
      // there, up to nine characters.
      s.firstMonthText = kMonths[static_cast<std::size_t>(s.rowMonth) - 1].shown;
      at(con, 14, 38, s.firstMonthText);
      return;
    }
    if (s.rowMonth > 0) at(con, 14, 38, s.firstMonthText);
    blanksAt(con, 14, 38, 12);
  }
}

void enterFirstYear(Console& con, AmortSchedule& s) {
  con.colour(14, 0);
  at(con, 15, 17, "First payment year? ");
  con.colour(11, 0);
  for (;;) {
    con.position(15, 37);
    s.yearText = con.enterString(" ");
    if (s.yearText.empty()) continue;
    s.rowYear = yearOfText(s.yearText);
    // These spellings must be caught before the test below, because yearOfText gives 0 for them
    // and 0 is refused there. rowYear stays 0, the two digits of 2000.
    if (s.yearText == "00" || s.yearText == "100" || s.yearText == "2000") {
      s.fullYear = 2000;
      con.position(15, 37);
      con.writeNumber(s.fullYear);
      return;
    }
    // 1900 and 2100 give 0 and are refused, so are fractions and years before the century.
    if (s.rowYear > 0 && whole(s.rowYear)) {
      // Two-digit years up to 50 belong to the 2000s and later ones to the 1900s: 25 gives 2025
      // and 98 gives 1998. rowYear keeps the two digits, which is what the schedule rows show.
      s.fullYear = static_cast<float>(s.rowYear <= 50 ? 2000.0 + s.rowYear : 1900.0 + s.rowYear);
      con.position(15, 37);
      con.writeNumber(s.fullYear, false);
      return;
    }
    blanksAt(con, 15, 37, 3);
  }
}

// The calculated payment, or the user's own; false when mode "P" skips the term and
// February questions.
bool settlePayment(Console& con, MainState& st) {
  AmortSchedule& s = st.amort;
  s.monthlyRate = figures::schedule::monthlyRate(s.yearlyRate);
  s.calcPayment = figures::schedule::calculatedPayment(s.loanAmount, s.yearlyRate, s.amortMonths);
  con.colour(14, 0);
  formattedAt(con, 16, 17, "Calculated payment =  ##,###.##", {s.calcPayment});
  at(con, 17, 17, "Is that O.K.? (Y/N)");
  // Set before any question because mode "P" never reaches askFebruary, and endSchedule leaves the
  // flag at Yes; without this line the next schedule would charge for the day unasked.
  s.chargeFeb29 = Answer::No;
  const char answer = yesNo(con, 'Y');
  s.paymentAccepted = answerOf(answer);
  // An accepted payment is not copied to s.payment here; runSchedule stores the payment of the run
  // there before the headers show it.
  if (isYes(answer)) {
    con.colour(11, 0);
    formattedAt(con, 16, 37, "  ##,###.##", {s.calcPayment});
    at(con, 17, 38, std::string(1, answer));
    return true;
  }

  con.colour(14, 0);
  at(con, 17, 17, "Amount of monthly pmt.? $     ");
  con.colour(11, 0);
  con.position(17, 42);
  s.payment = con.enterFloat(" ");
  formattedAt(con, 17, 41, "  ##,###.##", {s.payment});
  // Paying more than the calculated amount clears the loan early, so the term counts as less
  // without asking. With 500.00 calculated and 600.00 entered in mode "P", the caller goes
  // straight to the printer question. mortgageTerm stays 0, and the headers then show the date in
  // place of a term.
  if (isP(st.entryMode) && s.payment > s.calcPayment) {
    s.termLess = Answer::Yes;
    return false;
  }
  return true;
}

void askTerm(Console& con, AmortSchedule& s) {
  con.colour(14, 0);
  at(con, 18, 17, "Term less than amortization? (Y/N) ");
  const char answer = yesNo(con, 'N');
  con.colour(11, 0);
  at(con, 18, 52, std::string(1, answer));
  s.termLess = answerOf(answer);
  // Leaving here keeps mortgageTerm at the 0 that enterScheduleParameters gave it.
  if (!isYes(answer)) return;
  at(con, 19, 46, "If unknown then <Enter>");
  con.colour(14, 0);
  at(con, 19, 17, "Mortgage Term (months)? ");
  con.colour(11, 0);
  con.position(19, 41);
  s.mortgageTerm = con.enterFloat(" ");
  blanksAt(con, 19, 46, 31);
  // Enter alone means the term is unknown: termLess stays Yes with a term of 0, a pair the headers
  // treat as no term to show.
  if (s.mortgageTerm != 0) formattedAt(con, 19, 41, "#,### months", {s.mortgageTerm});
}

void askFebruary(Console& con, AmortSchedule& s) {
  con.colour(14, 0);
  at(con, 20, 17, "Charge for Feb 29th? (Y/N) ");
  const char answer = yesNo(con, 'N');
  con.colour(11, 0);
  at(con, 20, 45, std::string(1, answer));
  s.chargeFeb29 = answerOf(answer);
}

void askPrinter(Console& con, AmortSchedule& s) {
  con.colour(14, 0);
  at(con, 21, 17, "Output to Printer (Y/N)? ");
  con.colour(3, 0);
  const char answer = yesNo(con, 'N');
  blanksAt(con, 21, 36, 20);
  s.toPrinter = answerOf(answer);
}

}  // namespace

float monthOfText(std::string_view text) {
  // The number is read first and a month name overrides it: "3" stays 3, while "September" matches
  // on "Sep" and becomes 9. Text shorter than three characters can't match a name.
  float month = static_cast<float>(console::textToNumber(text));
  const std::string_view first = text.substr(0, 3);
  for (std::size_t m = 0; m < kMonths.size(); ++m)
    for (const char* form : kMonths[m].forms)
      if (first == form) month = static_cast<float>(m + 1);
  return month;
}

float yearOfText(std::string_view text) {
  if (text == "00" || text == "100" || text == "2000") return 0;
  // A single character is used whole; otherwise the century is dropped, so "2025" gives 25 and
  // "1900" gives 0.
  const std::string_view last = text.size() < 2 ? text : text.substr(text.size() - 2);
  return static_cast<float>(console::textToNumber(last));
}

void enterScheduleParameters(Console& con, MainState& st) {
  AmortSchedule& s = st.amort;
  s.mortgageTerm = 0;  // a schedule left at a page pause must not lend its term to the next

  con.colour(11, 0);
  at(con, 22, 18, "         Customer's amortization data:        ");
  blanksAt(con, 9, 17, 39);
  con.colour(14, 0);
  at(con, 9, 17, "Client's Name? ");
  con.colour(11, 0);
  con.position(9, 32);
  s.clientName = con.enterString(" ");
  blanksAt(con, 9, 17, 50);
  if (!s.clientName.empty()) {
    con.colour(14, 0);
    at(con, 9, 17, "Schedule for:   ");
    con.writeText(s.clientName, false);
  }

  // A hand-over whose payment could not be worked out (a zero figure, a rate too small to count)
  // is asked for instead.
  if (st.factorsSaved == 1 &&
      (st.factors.principal == 0 ||
       rateCountsForNothing(static_cast<float>(st.factors.ratePercent)) ||
       static_cast<float>(st.factors.termMonths) == 0))
    st.factorsSaved = 0;
  // The check above narrows the rate and the months to float just as the lines below do, so a
  // figure that becomes 0 only by narrowing is caught as well.
  if (st.factorsSaved == 1) {
    s.loanAmount = st.factors.principal;
    s.yearlyRate = static_cast<float>(st.factors.ratePercent);
    s.amortMonths = static_cast<float>(st.factors.termMonths);
    showHandedOverLoan(con, s);
  } else {
    enterLoan(con, s);
  }

  enterFirstMonth(con, s);
  enterFirstYear(con, s);
  // A false result skips both questions; otherwise the term is asked in each mode and February
  // only outside mode "P".
  if (settlePayment(con, st)) {
    askTerm(con, s);
    if (!isP(st.entryMode)) askFebruary(con, s);
  }
  askPrinter(con, s);
}

}  // namespace amortization
