#include "paylog/pre_posting.h"

#include <chrono>

#include "platform/ending_signals.h"
#include "console/keys.h"
#include "console/screen_writes.h"
#include "paylog/file_screen.h"
#include "records/loan_posting.h"
#include "paylog/log_screen.h"
#include "figures/payment_figures.h"
#include "paylog/paylog_steps.h"
#include "suite/suite.h"

namespace paylog {

namespace {

using console::Console;
using console::at;
using console::blanksAt;
using namespace std::chrono_literals;

const std::string kEnter(1, console::key::kEnter);

// Long enough to read "DELETING..." before the screen goes.
constexpr auto kDeletingPause = 700ms;

enum class Answer { Express, Yes, No };

// Key poll until one of the answers; other keys are ignored.
Answer yesNo(Console& con, bool enterCounts) {
  for (;;) {
    const std::string key = con.keyPoll();
    if (key == "Y" || key == "y") return Answer::Yes;
    if (key == "N" || key == "n") return Answer::No;
    if (enterCounts && key == kEnter) return Answer::Express;
  }
}

LogNext deleteLoan(Console& con, PaymentLogState& st) {
  stepOrTell(con, st.dataFileName, meaning::kNotDeleted,
             [&] {
               // All three go, or the signal that ends the program waits until they have.
               const platform::EndingSignalsHeld signalsHeld;
               const auto held = records::holdFilesForWriting(con.files(), st.dataFileName);
               records::deleteLoanFiles(con.files(), st.dataFileName);
             });
  st.dataFileName.clear();
  st.lastFileWorked.clear();
  at(con, 15, 31, "      DELETING...    ");
  con.pause(kDeletingPause);
  con.clearScreen();
  con.colour(11, 0);
stepOrTell(con, suite::kLastFileWorked, meaning::kLastFileNotKept,
                   [&] { records::writeLastFileWorked(con.files(), ""); });
  return LogNext::RestartAfterDelete;
}

LogNext changeRate(Console& con, PaymentLogState& st) {
  clearHintRow(con);
  con.colour(7, 0);
  at(con, 23, 30, "  Input as an integer");
  con.colour(11, 1);
  double rate = 0;
  for (;;) {
    con.position(16, 25);
    rate = con.enterDouble("New interest rate?  ", [&](double typed) {
      records::LoanTerms t = st.terms;
      t.interestRate = figures::chargedRate(typed);
      return typed == 0 || figures::storableLoan(t, st.currentBalance);
    });
    if (rate != 0) break;
    // A refused 0 is blanked before it is asked again; the frame edge at column 60 stays.
    blanksAt(con, 16, 25, 35);
  }
  st.terms.interestRate = figures::chargedRate(rate);
  con.colour(11, 1);
  console::formattedAt(con, 4, 24, "##.###%", {st.terms.interestRate});
  // The file holds the new rate at once, even if the posting is then abandoned; a rate that
  // could not be written is posted with by no one.
  if (!stepOrTell(con, st.dataFileName, meaning::kRateNotWritten,
                  [&] {
                    const auto held = records::holdFilesForWriting(con.files(), st.dataFileName);
                    records::writeTerms(con.files(), st.dataFileName, st.terms);
                  })) {
    con.colour(0, 0);
    con.clearScreen();
    return LogNext::Restart;
  }
  return LogNext::PostingScreen;
}

LogNext printQuestion(Console& con, PaymentLogState& st) {
  con.colour(11, 1);
  at(con, 16, 25, "Print payment log? (Y/N)");
  for (;;) {
    const std::string key = con.keyPoll();
    if (key == "N" || key == "n" || key == kEnter) return LogNext::PostingScreen;
    if (key == "Y" || key == "y") break;
  }
stepOrTell(con, suite::kLastFileWorked, meaning::kLastFileNotKept,
                   [&] { records::writeLastFileWorked(con.files(), st.dataFileName); });
  con.colour(11, 1);
  blankRows(con, 10, 16, 25, 34);
  return LogNext::LogReport;
}

LogNext rateQuestion(Console& con, PaymentLogState& st) {
  con.colour(11, 1);
  at(con, 15, 25, "Change interest rate? (Y/N)");
  for (;;) {
    const std::string key = con.keyPoll();
    // The Express hint goes on every poll.
    con.colour(11, 1);
    blanksAt(con, 16, 26, 26);
    if (key == "Y" || key == "y") return changeRate(con, st);
    if (key == "N" || key == "n" || key == kEnter)
      return st.isNewLoan ? LogNext::PostingScreen : printQuestion(con, st);
  }
}

}  // namespace

LogNext runPrePostingQuestions(Console& con, PaymentLogState& st) {
  clearHintRow(con);
  con.colour(11, 1);
  at(con, 14, 25, "Delete file (" + st.dataFileName + ".log)? (Y/N)");
  con.colour(7, 1);
  at(con, 16, 29, "  <Enter> for Express    ");
  switch (yesNo(con, true)) {
    case Answer::Express: return LogNext::PostingScreen;
    case Answer::No: return rateQuestion(con, st);
    case Answer::Yes: break;
  }
  blanksAt(con, 16, 29, 30);
  con.colour(11, 1);
  at(con, 15, 31, "Are you sure <Y/N> ");
  if (yesNo(con, false) == Answer::Yes) return deleteLoan(con, st);
  return rateQuestion(con, st);
}

}  // namespace paylog
