#include "paylog/kt777o.h"

#include "console/datafile.h"
#include "console/suite.h"
#include "paylog/file_screen.h"
#include "paylog/paylog_steps.h"

void runKt777o(console::Console& con) {
  PaymentLogState st;
  st.heldDate = con.dateText();
  // The first read comes before failures are skipped: without it there is no payment log.
  try {
    st.dataFileName = console::DataReader(con.files().read(suite::kLastFileWorked)).readString();
  } catch (const console::Failure& f) {
    con.fatalStop(f, std::string("reading ") + suite::kLastFileWorked);
  }
  con.hideKeyLine();
  con.colour(11, 0);
  LogNext next = LogNext::Restart;
  for (;;) {
    switch (next) {
      case LogNext::Restart: next = paymentLogRestart(con, st, false); break;
      case LogNext::RestartAfterDelete: next = paymentLogRestart(con, st, true); break;
      case LogNext::FileScreen: next = showFileScreen(con, st); break;
      case LogNext::LeaveForMain: leaveForMain(con, st);
      case LogNext::NewOrExisting:
      case LogNext::SetUp:
      case LogNext::DateQuestion:
      case LogNext::PrePosting:
      case LogNext::PostingScreen:
      case LogNext::AfterPosting:
      case LogNext::LogReport: next = LogNext::Restart; break;
      case LogNext::End: return;
    }
  }
}
