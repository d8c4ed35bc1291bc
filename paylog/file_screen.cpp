#include "paylog/file_screen.h"

#include "console/datafile.h"
#include "console/suite.h"
#include "paylog/paylog_steps.h"

namespace {

using console::Console;

std::string rep(int count, int code) { return Console::repeatChar(count, code); }
std::string chr(int code) { return rep(1, code); }

void at(Console& con, int row, int col, std::string_view text) {
  con.position(row, col);
  con.writeText(text, false);
}

std::string readLastFile(Console& con) {
  console::DataReader reader(con.files().read(suite::kLastFileWorked));
  return reader.readString();
}

// The launch-marker check: anything but the marker ends the program at once.
void checkLaunchMarker(Console& con) {
  std::string marker;
  tryStep([&] { marker = console::DataReader(con.files().read(suite::kMarkerFile)).readString(); });
  if (marker != suite::kLaunchMarker) con.endProgram();
  tryStep([&] {
    con.files().replace(suite::kReturnFlagFile,
                        console::DataWriter().number(1.0f).endLine().bytes());
  });
}

// The copy of ktmain's main menu drawn before ktmain starts, so the screen does not jump.
void drawMainMenuPicture(Console& con) {
  con.colour(0, 0);
  at(con, 25, 1, std::string(80, ' '));
  con.colour(11, 0);
  con.clearScreen();
  at(con, 14, 25, chr(197) + chr(196) + std::string(16, ' ') + rep(11, 196) + chr(197));
  at(con, 14, 23, chr(192) + chr(196));
  at(con, 14, 55, chr(196) + chr(217));
  at(con, 13, 23, chr(218) + chr(196) + chr(191));
  at(con, 13, 54, chr(218) + chr(196) + chr(191));
  for (int row = 15; row <= 20; ++row) {
    at(con, row, 25, chr(179));
    at(con, row, 54, chr(179));
  }
  at(con, 21, 25, chr(197) + rep(28, 196) + chr(197));
  at(con, 22, 23, chr(192) + chr(196) + chr(217));
  at(con, 22, 54, chr(192) + chr(196) + chr(217));
  at(con, 21, 55, chr(196) + chr(191));
  at(con, 21, 23, chr(218) + chr(196));
  con.colour(15, 0);
  at(con, 13, 26, "   Select choice:     ");
  con.colour(11, 0);
  at(con, 14, 26, rep(28, 196));
  con.colour(14, 4);
  const char* items[] = {"  <I> - <I>nformation       ", "  <M> - <M>ortgage 'Magic'  ",
                         "  <W> - <W>hat-if           ", "  <A> - <A>mortization      ",
                         "  <P> - <P>ayment Log       ", "  <X> - e<X>it program      "};
  for (int i = 0; i < 6; ++i) at(con, 15 + i, 26, items[i]);
  con.position(13, 44, true, 6, 0);
}

// The masked name entry. Returns false when the user leaves for ktmain.
bool maskedNameEntry(Console& con, PaymentLogState& st) {
  for (;;) {
    std::string key = con.keyPoll();
    if (key.empty()) {
      con.colour(27, 1);
      at(con, 11, 45, ".");
      continue;
    }
    if (key == "\r" || key == "\x1b") return false;
    (void)st;
  }
}

}  // namespace

void clearHintRow(Console& con) {
  con.colour(11, 0);
  at(con, 23, 10, rep(60, 255));
}

void drawPaymentLogFrame(Console& con) {
  con.colour(1, 1);
  for (int row = 8; row <= 16; ++row) at(con, row, 20, std::string(40, ' '));
  con.colour(14, 0);
  for (int row = 9; row <= 16; ++row) {
    at(con, row, 20, chr(186));
    at(con, row, 60, chr(186));
  }
  con.colour(14, 1);
  at(con, 8, 20, chr(201) + rep(39, 205) + chr(187));
  at(con, 17, 20, chr(200) + rep(39, 205) + chr(188));
}

LogNext paymentLogRestart(Console& con, PaymentLogState& st, bool fromDelete) {
  if (!fromDelete) {
    st.heldDate = con.dateText();
    tryStep([&] { st.dataFileName = readLastFile(con); });
    st.lastFileWorked = st.dataFileName;
  }
  con.hideKeyLine();
  con.colour(11, 0);
  st.contractPaid = false;
  st.lastPaymentAmount = 0;
  checkLaunchMarker(con);
  drawPaymentLogFrame(con);
  return LogNext::FileScreen;
}

LogNext showFileScreen(Console& con, PaymentLogState& st) {
  con.colour(11, 1);
  at(con, 9, 24, "PAYMENT LOG / (Post Amortization)");
  con.colour(11, 0);
  at(con, 18, 1, std::string(10, ' '));
  for (int row = 20; row <= 22; ++row) at(con, row, 1, std::string(80, ' '));
  at(con, 21, 27, " <Enter> or <Esc> - to Quit ");
  con.colour(7, 0);
  at(con, 23, 20,
     st.lastFileWorked.empty() ? "   (Prefix only / 8 characters or less)   "
                               : "(Hit apostrophe (') for last file worked)");
  con.colour(11, 1);
  at(con, 11, 44, "[........]");
  at(con, 11, 25, "Name of Data file?");
  con.colour(7, 0);
  at(con, 2, 2, "No files found...");
  con.position(1, 1);
  tryStep([&] { con.listDirectory("*.log"); });
  at(con, 1, 1, "Data Files:             ");
  st.paymentNumber = 0;
  if (!maskedNameEntry(con, st)) leaveForMain(con, st);
  return LogNext::NewOrExisting;
}

void leaveForMain(Console& con, PaymentLogState& st) {
  tryStep([&] {
    con.files().replace(suite::kLastFileWorked,
                        console::DataWriter().text(st.dataFileName).endLine().bytes());
  });
  con.colour(11, 0);
  at(con, 23, 22, std::string(52, ' '));
  drawMainMenuPicture(con);
  tryStep([&] { con.startProgram(suite::kMainProgram); });
  con.endProgram();
}
