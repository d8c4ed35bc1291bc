#include "main/menu.h"

#include <array>

#include "suite/menu_picture.h"
#include "console/screen_writes.h"
#include "suite/run_lock.h"
#include "suite/suite.h"
#include "main/control_files.h"

namespace ktmain {
namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::chr;
using console::rep;

// "Kantrello" in blocks of code 219: rows 4-12, columns 15-65, each row written from column 14.
constexpr std::array<const char*, 9> kBlockLetters = {
    "##  ##                                 ## ##       ",
    "##  ##                ##               ## ##       ",
    "## ##                 ##               ## ##       ",
    "####    ####  #####  #### ## ##  ####  ## ##  #### ",
    "###        ## ##  ##  ##  ####  ##  ## ## ## ##  ##",
    "####    ##### ##  ##  ##  ##    ###### ## ## ##  ##",
    "## ##  ##  ## ##  ##  ##  ##    ##     ## ## ##  ##",
    "##  ## ##  ## ##  ##  ##  ##    ##  ## ## ## ##  ##",
    "##  ##  ##### ##  ##   ## ##     ####  ## ##  #### ",
};

void drawBlockLetters(Console& con) {
  con.colour(14, 0);
  for (int i = 0; i < 9; ++i) {
    std::string row = chr(255);
    for (const char* p = kBlockLetters[i]; *p; ++p) row += (*p == '#') ? chr(219) : chr(255);
    at(con, 4 + i, 14, row);
  }
}

constexpr std::array<const char*, 24> kInformation = {
    "",
    "  'To be Kantrello` is a product of public need and changing laws. The ",
    "U.S. Government has legislated in favor of the public, regarding early",
    "pay off of home mortgages. Although many banks and S&L's act mute about",
    "it, when push comes to shove - they'll give in to excessive payments at",
    "the rate of 12 payments per year. 24 half payments MAY NOT be accepted!",
    nullptr,
    "  By using our <M>ortgage 'Magic', you can make comparisons of sub-",
    "sequent savings, early pay off, and the EXCESS OF PAYMENTS YIELD. (that",
    "simply means... the part of your payments that are in excess of your",
    "required regular payments). You'll note that by following the suggest-",
    "ed 13/12ths, 14/12ths, 15/12ths, etc. that your EXCESS OF PAYMENTS",
    "percentage rate is lowest with the least increase, and progressively",
    "higher with 'fatter` payments!  You must decide how much that you",
    "desire to save, what percentage rate is acceptable to you, and of",
    "course, how much additional that you CAN AFFORD each month. What may",
    "be best is to divert some, or all, of your present savings to your",
    "EXCESS MORTGAGE PAYMENT, depending on their respective interest rates!",
    nullptr,
    "  You'll have to agree that here lies an opportunity - one that you can",
    "easily apply to save tens of thousands of dollars...  or you can ignore",
    "the whole thing,  and continue to overpay for the mortgage capital that",
    "you ARE RENTING from your lender.  The decision is now up to you!...",
    nullptr,
};

void showInformation(Console& con) {
  con.colour(11, 0);
  con.position(25, 28);
  con.writeText("Press any key to continue...", true);
  for (int row = 2; row <= 23; ++row) {
    const char* text = kInformation[row - 1];
    if (!text) continue;
    con.position(row, 5);
    con.writeText(text, true);
  }
  con.waitKey();
}

// The menu key loop: single keys, either case; everything else is ignored. A poll that finds no
// key matches no choice either, so it too sets colour 11 on 0: the screens that the choices
// clear without a colour of their own (I, W, A) are cleared black, not in the items' red. The
// colour is set before the first poll as well, so a key typed ahead finds the same black.
Next menuKeyLoop(Console& con, MainState& st) {
  // Read while the menu waits, the payment log's listing is there at once after P.
  con.files().listWhenShown(suite::kLoanLogs);
  con.colour(11, 0);
  for (;;) {
    const std::string key = con.keyPoll();
    const char k = key.size() == 1 ? key[0] : '\0';
    if (k == 27) exitProgram(con);
    if (k == 'M' || k == 'm') {
      con.colour(11, 0);
      con.clearScreen();
      st.firstPass = 1;
      st.noteShown = 0;
      st.featureVisited = "Y";
      con.colour(14, 0);
      return Next::Magic;
    }
    if (k == 'P' || k == 'p') return Next::PaymentLog;
    if (k == 13 || k == 'X' || k == 'x') exitProgram(con);
    if (k == 'I' || k == 'i') {
      con.clearScreen();
      st.featureVisited = "Y";
      con.colour(14, 0);
      showInformation(con);
      con.clearScreen();
      return Next::MainMenu;
    }
    if (k == 'W' || k == 'w') {
      con.clearScreen();
      st.featureVisited = "Y";
      st.whatIf.simpleInterest = false;
      con.colour(14, 0);
      return Next::WhatIf;
    }
    if (k == 'A' || k == 'a') {
      con.clearScreen();
      st.featureVisited = "Y";
      con.clearScreen();
      con.colour(14, 0);
      return Next::Amortization;
    }
    con.colour(11, 0);
  }
}

}  // namespace

Next startUp(Console& con, MainState& st) {
  st = MainState{};
  st.firstPass = 1;
  suite::holdRun(con.files().dir());
  con.colour(14, 0, 12);
  readControlText(con, suite::kStartFile);
  const float returnFlag = readControlNumber(con, suite::kReturnFlagFile);
  if (returnFlag == 1) return Next::MainMenu;
  // The marker only tells a kt777o started from this run that ktmain runs; every start writes
  // it afresh, so a crash may lose it or leave it: it is not synced.
  writeUnsyncedControlText(con, suite::kMarkerFile, suite::kLaunchMarker);
  con.hideKeyLine();
  con.clearScreen();
  return showTitleScreen(con, st);
}

Next showTitleScreen(Console& con, MainState& st) {
  con.colour(14, 0, 12);
  readControlText(con, suite::kMenuFile);
  con.colour(1, 0);
  at(con, 2, 10, rep(60, 206));
  at(con, 1, 3, chr(201) + rep(74, 203) + chr(187));
  for (int row = 2; row <= 22; ++row) {
    at(con, row, 3, chr(204));
    at(con, row, 78, chr(185));
  }
  at(con, 23, 3, chr(200) + rep(74, 202) + chr(188));
  for (int row = 2; row <= 15; ++row) {
    at(con, row, 4, rep(9, 206));
    at(con, row, 69, rep(9, 206));
  }
  for (int row = 16; row <= 22; ++row) {
    at(con, row, 4, rep(21, 206));
    at(con, row, 56, rep(22, 206));
  }
  at(con, 22, 20, rep(40, 206));
  con.colour(14, 0);
  for (int row = 3; row <= 14; ++row) at(con, row, 13, rep(56, 255));
  drawBlockLetters(con);
  con.colour(15, 4);
  for (int row = 14; row <= 21; ++row) at(con, row, 25, rep(31, 255));
  suite::drawMenuItems(con, true);
  return menuKeyLoop(con, st);
}

Next showMainMenu(Console& con, MainState& st) {
  readControlText(con, suite::kMenuFile);
  readControlText(con, suite::kStartFile);
  con.clearScreen();
  suite::drawMenuBox(con);
  con.colour(15, 0);
  at(con, 13, 26, "   Select choice:           ");
  con.colour(31, 0);
  at(con, 13, 44, "_");
  con.colour(11, 0);
  at(con, 14, 26, rep(28, 196));
  if (st.featureVisited == "Y") {
    con.colour(11, 0);
    at(con, 10, 36, "M E N U");
  }
  suite::drawMenuItems(con, true);
  return menuKeyLoop(con, st);
}

Next paymentLogHandOff(Console& con) {
  con.colour(0, 0);
  con.clearScreen();
  con.colour(11, 1);
  for (int row = 9; row <= 16; ++row) blanksAt(con, row, 20, 40);
  suite::drawPaymentLogBorder(con);
  con.colour(11, 1);
  at(con, 9, 24, "PAYMENT LOG / (Post Amortization)");
  at(con, 11, 24, " Name of Data file? [........]");
  con.colour(11, 0);
  at(con, 21, 27, " <Enter> or <Esc> - to Quit ");
  con.colour(7, 0);
  at(con, 23, 20, "(Hit apostrophe (') for last file worked)");
  try {
    suite::releaseRun();  // kt777o takes the hold over
    con.startProgram(suite::kPaymentLogProgram);
  } catch (const console::Failure& f) {
    con.fatalStop(f, std::string("starting ") + suite::kPaymentLogProgram);
  }
}

void exitProgram(Console& con) {
  writeControlNumber(con, suite::kReturnFlagFile, 2);
  // The marker is every running ktmain's: only the last to leave takes it away.
  if (suite::lastRunLeaving(con.files().dir())) {
    deleteControlFile(con, suite::kMarkerFile);
    // Alone, a run cut off while it wrote a control file left only its temporary behind; a
    // run starting meanwhile writes its own, which is new.
    if (suite::leftAlone())
      con.files().removeTempsOf({suite::kMarkerFile, suite::kReturnFlagFile, suite::kLastFileWorked},
                                console::Files::Leftovers::Settled);
  }
  con.clearScreen();
  con.colour(14, 0);
  con.position(23, 1);
  con.colour(11, 0);
  con.clearScreen();
  con.position(23, 1);
  con.endProgram();
}

}  // namespace ktmain
