#include "paylog/date_question.h"

#include "console/keys.h"
#include "console/screen_writes.h"
#include "paylog/file_screen.h"
#include "paylog/log_screen.h"
#include "paylog/paylog_steps.h"
#include "records/log_dates.h"
#include "suite/suite.h"

namespace paylog {

namespace {

using console::Console;
using console::at;
using console::blanksAt;
namespace key = console::key;

// The six positions of the masked date entry on row 13 and the keys each one ignores.
struct DatePosition {
  int col;
  std::string_view ignored;
};
constexpr DatePosition kDatePositions[] = {
    {48, "\r'+ "}, {49, "': "}, {51, "\\/ ."}, {52, ""}, {54, ""}, {55, ""},
};

void drawDateQuestion(Console& con, PaymentLogState& st) {
  clearHintRow(con);
  con.colour(7, 0);
  const DateParts held = datePartsOf(st.heldDate);
  console::formattedAt(con, 23, 18, R"(  Default date = \\/\\/\\ / (apostrophe = yes))",
                       {held.month, held.day, held.year});
  con.colour(7, 1);
  at(con, 16, 29, "  <Enter> for Express    ");
  con.colour(11, 1);
  blanksAt(con, 15, 31, 19);
  at(con, 13, 25, "Change date? (Y/N) or <Esc>    ");
  st.previousBalance = st.currentBalance;
}

// The masked date entry. False when Backspace at the first position goes back to the
// question. A date that is no day of the calendar is refused at Enter. Keys without a character of their own (function and cursor keys, Esc and the
// other control codes) are ignored: they cannot stand in a date that is written to a file.
bool maskedDateEntry(Console& con, PaymentLogState& st) {
  std::string typed;
  for (;;) {
    const std::size_t pos = typed.size();  // 6: after the sixth
    const std::string key = con.keyPoll();
    if (key.empty()) {
      if (pos < 6) {
        con.colour(27, 1);
        at(con, 13, kDatePositions[pos].col, ".");
      }
      continue;
    }
    if (key.size() != 1) continue;
    const char c = key[0];
    if (pos == 6) {
      if (c == key::kEnter) {
        if (records::isCalendarDate(typed.substr(0, 2), typed.substr(2, 2), typed.substr(4, 2)))
          break;
        // No day of the calendar: asked again from the first position.
        con.beep();
        con.colour(7, 1);
        at(con, 13, kDatePositions[0].col, "../../..");
        typed.clear();
      }
      if (c == key::kBackspace) typed.pop_back();
      continue;
    }
    if (c == key::kBackspace) {
      con.colour(11, 1);
      at(con, 13, kDatePositions[pos].col, ".");
      if (pos == 0) return false;
      typed.pop_back();
      continue;
    }
    const auto code = static_cast<unsigned char>(c);
    if (kDatePositions[pos].ignored.find(c) != std::string_view::npos || code < 32 ||
        code == 127)
      continue;
    con.colour(11, 1);
    at(con, 13, kDatePositions[pos].col, (pos == 1 || pos == 3) ? key + "/" : key);
    typed += c;
  }
  st.thisPaymentDate = typed.substr(0, 2) + "/" + typed.substr(2, 2) + "/" + typed.substr(4, 2);
  return true;
}

}  // namespace

LogNext askPaymentDate(Console& con, PaymentLogState& st) {
  for (;;) {
    drawDateQuestion(con, st);
    for (bool asking = true; asking;) {
      const std::string answer = con.keyPoll();
      if (answer == "Y" || answer == "y" || answer == "'" || answer == "+") {
        con.colour(11, 1);
        blanksAt(con, 15, 31, 20);
        blanksAt(con, 16, 29, 30);
        con.colour(11, 0);
        blanksAt(con, 21, 28, 25);
        con.colour(7, 1);
        at(con, 13, 38, "          ../../..");
        con.colour(7, 0);
        at(con, 23, 16, "    Enter date as mm/dd/yy / Backspace to return  ");
        con.colour(11, 1);
        at(con, 13, 25, "Enter date: (mm/dd/yy) ");
        if (maskedDateEntry(con, st)) return LogNext::PrePosting;
        asking = false;  // back to the question
      } else if (answer == std::string(1, key::kEsc)) {
        stepOrTell(con, suite::kLastFileWorked, meaning::kLastFileNotKept,
                   [&] { records::writeLastFileWorked(con.files(), st.dataFileName); });
        con.colour(11, 0);
        con.clearScreen();
        return LogNext::Restart;
      } else if (answer == std::string(1, key::kEnter)) {
        st.thisPaymentDate = todayShort(con);
        return LogNext::PostingScreen;
      } else if (answer == "N" || answer == "n") {
        st.thisPaymentDate = todayShort(con);
        return LogNext::PrePosting;
      }
    }
  }
}

}  // namespace paylog
