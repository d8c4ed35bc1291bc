#include "paylog/file_screen.h"

#include <algorithm>

#include "console/datafile.h"
#include "console/keys.h"
#include "suite/menu_picture.h"
#include "console/screen_writes.h"
#include "suite/run_lock.h"
#include "suite/suite.h"
#include "records/loan_posting.h"
#include "paylog/paylog_steps.h"

namespace paylog {

namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::rep;
namespace key = console::key;

// The return flag: ktmain started from here goes straight to its menu.
void writeReturnFlag(Console& con) {
  stepOrTell(con, suite::kReturnFlagFile, meaning::kFreshMain, [&] {
    con.files().replace(suite::kReturnFlagFile,
                        console::DataWriter().number(1.0f).endLine().bytes());
  });
}

// The start guard, once at the start: without the launch marker the program ends at once and
// silently (started by hand, main.cpp has said so before the terminal). A marker that cannot
// be read for another reason is said before the program ends.
void checkLaunchMarker(Console& con) {
  bool launched = false;
  try {
    launched = launchMarkerSet(con.files());
  } catch (const console::Failure& f) {
    tellFailure(con, f, suite::kMarkerFile, "kt777o cannot start without ktmain.");
    con.fatalStop(f, std::string("reading ") + suite::kMarkerFile);
  }
  if (!launched) con.endProgram();
  writeReturnFlag(con);
}

// The loan of the accepted name, taken for this run alone. False, with the user told, when
// another run has it. In a directory that cannot be written, a loan with no log yet can have
// no lock, and no other run can write it either: it is opened without one.
bool takeLoanLock(Console& con, PaymentLogState& st) {
  try {
    st.loanLock = records::takeLoan(con.files(), st.dataFileName);
  } catch (const console::Failure& f) {
    if (!platform::FileLock::directoryWritable(con.files().dir())) return true;
    tellFailure(con, f, st.dataFileName, meaning::kNothingWritten);
    return false;
  }
  if (st.loanLock) return true;
  suite::showFailure(con, st.dataFileName, records::kInUse, "Try again later.");
  return false;
}

// The copy of ktmain's main menu drawn before ktmain starts, so the screen does not jump.
void drawMainMenuPicture(Console& con) {
  con.colour(0, 0);
  blanksAt(con, 25, 1, 80);
  con.colour(11, 0);
  con.clearScreen();
  suite::drawMenuBox(con);
  con.colour(15, 0);
  at(con, 13, 26, "   Select choice:     ");
  con.colour(11, 0);
  at(con, 14, 26, rep(28, 196));
  suite::drawMenuItems(con, false);
  con.position(13, 44, true, 6, 0);
}

// Keys of the name entry that can stand in a data file name: printable, and nothing that
// would leave the directory. Esc and the other control codes are no part of a name at any
// position; at the first one Esc still leaves. A double quote is left out too: the last-file-worked file could
// not give a name beginning with one back (the item reader takes it for an opening quote).
bool nameCharacter(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return c >= 32 && c != 127 && c != '/' && c != '\\' && c != '"';
}

enum class NameEnd { Typed, LastFile, Leave };

// The masked name entry: eight positions on row 11, columns 45-52; `name` holds the
// characters of the positions before the current one.
NameEnd maskedNameEntry(Console& con, const PaymentLogState& st, std::string& name) {
  name.clear();
  for (;;) {
    const int pos = static_cast<int>(name.size()) + 1;  // 9: after the eighth
    const int col = 44 + pos;
    const std::string key = con.keyPoll();
    if (key.empty()) {
      if (pos <= 8) {
        con.colour(27, 1);
        at(con, 11, col, ".");
      }
      continue;
    }
    if (key.size() != 1) continue;  // function and cursor keys
    const char c = key[0];
    if (pos == 1) {
      if ((c == '\'' || c == '+') && !st.lastFileWorked.empty()) return NameEnd::LastFile;
      if (c == key::kEsc || c == key::kEnter) return NameEnd::Leave;
      if (c == '\'' || c == ':') continue;
    } else {
      if (c == key::kEnter) return NameEnd::Typed;
      if (c == key::kBackspace) {
        if (pos <= 8) {
          con.colour(11, 1);
          at(con, 11, col, ".");
        }
        name.pop_back();
        continue;
      }
      if (pos == 9) continue;
      if ((pos == 2 && c == ':') || (pos == 3 && c == '\\')) continue;
    }
    if (c == '.' || c == ' ' || !nameCharacter(c)) continue;
    con.colour(11, 1);
    at(con, 11, col, key);
    name += c;
  }
}

// A name the file layer would refuse counts as no name at all.
std::string usableName(std::string name) {
  if (!name.empty() && !console::Files::validName(name.substr(0, 8))) name.clear();
  return name;
}

}  // namespace

bool launchMarkerSet(const console::Files& files) {
  std::string marker;
  try {
    marker = console::DataReader(files.read(suite::kMarkerFile)).readString();
  } catch (const console::Failure& f) {
    if (f.text() != console::failure::kFileNotFound && f.text() != console::failure::kPastEnd)
      throw;
  }
  return marker == suite::kLaunchMarker;
}

void clearHintRow(Console& con) {
  con.colour(11, 0);
  at(con, 23, 10, rep(60, 255));
}

void drawPaymentLogFrame(Console& con) {
  con.colour(1, 1);
  for (int row = 8; row <= 16; ++row) blanksAt(con, row, 20, 40);
  suite::drawPaymentLogBorder(con);
}

LogNext paymentLogRestart(Console& con, PaymentLogState& st, bool fromDelete) {
  con.files().finishAhead();  // what the opening of the loan left to do, done under its lock
  st.loanLock.reset();        // the loan in hand is left
  if (!fromDelete) {
    st.heldDate = con.dateText();
    stepOrTell(con, suite::kLastFileWorked, meaning::kNoLastFile,
               [&] { st.dataFileName = usableName(records::readLastFileWorked(con.files())); });
    st.lastFileWorked = st.dataFileName;
  }
  con.hideKeyLine();
  con.colour(11, 0);
  st.contractPaid = false;
  st.lastPaymentAmount = 0;
  if (!st.launchChecked) {
    checkLaunchMarker(con);
    st.launchChecked = true;
  }
  drawPaymentLogFrame(con);
  return LogNext::FileScreen;
}

void readFileScreenAhead(Console& con) { con.files().listAhead(kFileScreenListing); }

LogNext showFileScreen(Console& con, PaymentLogState& st) {
  con.colour(11, 1);
  at(con, 9, 24, "PAYMENT LOG / (Post Amortization)");
  con.colour(11, 0);
  blanksAt(con, 18, 1, 10);
  for (int row = 20; row <= 22; ++row) blanksAt(con, row, 1, 80);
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
  try {
    con.listDirectory(kFileScreenListing);
  } catch (const console::Failure& f) {
    // No log on file is no failure: "No files found..." says so.
    if (f.text() != console::failure::kFileNotFound) tellFailure(con, f, "Data directory", meaning::kNotListed);
  }
  at(con, 1, 1, "Data Files:             ");
  st.paymentNumber = 0;
  std::string typed;
  st.lastFileChoice = false;
  switch (maskedNameEntry(con, st, typed)) {
    case NameEnd::Leave: leaveForMain(con, st);
    case NameEnd::Typed:
      st.dataFileName = typed;
      st.lastFileWorked = typed;
      break;
    case NameEnd::LastFile:
      st.dataFileName = st.lastFileWorked;
      st.lastFileChoice = true;
      break;
  }
  st.dataFileName = usableName(st.dataFileName);
  con.colour(11, 0);
  at(con, 11, 45, st.dataFileName);
  st.actualPayment = 0;
  if (st.dataFileName.empty()) {
    blanksAt(con, 21, 23, 38);
    blanksAt(con, 23, 21, 40);
    leaveForMain(con, st);
  }
  st.dataFileName.resize(std::min<std::size_t>(st.dataFileName.size(), 8));
  blanksAt(con, 21, 31, 20);
  blanksAt(con, 21, 20, 40);
  blanksAt(con, 19, 1, 80);
  con.colour(11, 1);
  blanksAt(con, 11, 45, 10);
  at(con, 11, 44, "[" + st.dataFileName + ".log]");
  if (!takeLoanLock(con, st)) return LogNext::Restart;
  return LogNext::NewOrExisting;
}

void leaveForMain(Console& con, PaymentLogState& st) {
  con.files().finishAhead();
  st.loanLock.reset();
  stepOrTell(con, suite::kLastFileWorked, meaning::kLastFileNotKept,
             [&] { records::writeLastFileWorked(con.files(), st.dataFileName); });
  // Again, as another user's ktmain may have left since this run started.
  writeReturnFlag(con);
  con.colour(11, 0);
  blanksAt(con, 23, 22, 52);
  drawMainMenuPicture(con);
  suite::releaseRun();  // ktmain takes the hold over
  try {
    // A printer command that failed after the log went to it is told before the switch.
    con.startProgram(suite::kMainProgram, [&](const console::Failure& f) {
      const std::string what = f.place().empty() ? f.text() : f.text() + " " + f.place();
      suite::showFailure(con, "Printer", what, meaning::kNotPrinted);
    });
  } catch (const console::Failure& f) {
    con.fatalStop(f, std::string("starting ") + suite::kMainProgram);
  }
}

}  // namespace paylog
