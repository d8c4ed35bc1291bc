#pragma once
// The working records of ktmain: alive for the whole run, reset only by a new start or "New".
#include <string>

#include "main/amortization_state.h"
#include "main/magic_state.h"
#include "main/whatif_state.h"

namespace ktmain {

// The current loan, shared by Mortgage 'Magic', What-If and the schedule.
struct LoanFactors {
  double principal = 0;
  double ratePercent = 0;
  double termMonths = 0;
};

struct MainState {
  LoanFactors factors;
  // Hand-over from What-If to the schedule.
  float factorsSaved = 0;
  float analyzerReturn = 0;
  std::string scheduleMark;
  std::string entryMode;
  float subMenuVisits = 0;

  std::string featureVisited;  // "Y" once a feature was chosen: the menu shows "M E N U"
  float firstPass = 0;
  float noteShown = 0;

  magic::MagicLoan magic;
  whatif::WhatIfState whatIf;
  amortization::AmortSchedule amort;
};

// Where a screen hands control next: the one dispatcher loop of ktmain follows it.
enum class Next {
  MainMenu,      // the redrawn main menu
  Magic,         // Mortgage 'Magic'
  WhatIf,        // the What-If analyzer, a new visit
  Amortization,  // the schedule, starting at the preparer screen
  SubMenu,       // the loan-analyzer sub-menu, drawn
  ScheduleP,     // the sub-menu's key dispatch with "P" (another schedule)
  PaymentLog,    // the hand-off to kt777o
  Exit,
};

}  // namespace ktmain
