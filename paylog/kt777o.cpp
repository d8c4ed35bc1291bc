#include "paylog/kt777o.h"

#include "paylog/date_question.h"
#include "paylog/file_screen.h"
#include "paylog/loan_choice.h"
#include "paylog/log_report.h"
#include "paylog/posting_screen.h"
#include "paylog/pre_posting.h"
#include "paylog/setup_screen.h"
#include "suite/run_lock.h"
#include "suite/suite.h"

namespace paylog {

void runKt777o(console::Console& con) {
  PaymentLogState st;
  st.heldDate = con.dateText();
  // The first read comes before failures are skipped: without it there is no payment log.
  try {
    st.dataFileName = records::readLastFileWorked(con.files());
  } catch (const console::Failure& f) {
    con.fatalStop(f, std::string("reading ") + suite::kLastFileWorked);
  }
  suite::holdRun(con.files().dir());
  con.hideKeyLine();
  con.colour(11, 0);
  // Every screen says where to go next; the stack stays flat however long the run.
  LogNext next = LogNext::Restart;
  for (;;) {
    switch (next) {
      case LogNext::Restart: next = paymentLogRestart(con, st, false); break;
      case LogNext::RestartAfterDelete: next = paymentLogRestart(con, st, true); break;
      case LogNext::FileScreen: next = showFileScreen(con, st); break;
      case LogNext::LeaveForMain: leaveForMain(con, st);
      case LogNext::NewOrExisting: next = askNewOrExisting(con, st); break;
      case LogNext::SetUp: next = runPaymentSetUp(con, st); break;
      case LogNext::DateQuestion: next = askPaymentDate(con, st); break;
      case LogNext::PrePosting: next = runPrePostingQuestions(con, st); break;
      case LogNext::PostingScreen: next = runPostingScreen(con, st); break;
      case LogNext::AfterPosting: next = askPrintAfterPosting(con, st); break;
      case LogNext::LogReport: next = runLogReport(con, st); break;
      case LogNext::End: return;
    }
  }
}

}  // namespace paylog
