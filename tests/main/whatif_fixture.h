#pragma once
// What the What-If and sub-menu tests share: ktmain started at What-If, or What-If and the
// sub-menu run on their own with the state in reach (the probe); the hint texts every blank
// counted, the figures of a result and the schedule's screen after a hand-over.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "main/amortization.h"
#include "main/submenu.h"
#include "main/whatif.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

namespace kt::test {

using amortization::runAmortization;
using ktmain::MainState;
using ktmain::Next;

// A screen row as a list of writes onto 80 blanks.
struct Row {
  std::string text = std::string(80, ' ');
  Row& put(int col, const std::string& s) {
    text.replace(col - 1, s.size(), s);
    return *this;
  }
};

// Texts of the screens, every blank counted.
inline const std::string kModeHint = "  at Principal = prompt, select <S>imple/<C>ompound mode";
inline const std::string kSaveAfterPrincipal =
    "       or Enter <A> to SAVE FACTORS for Amortization       ";
inline const std::string kSaveAfterTerm = "         Enter <A> to SAVE FACTORS for Amortization        ";
inline const std::string kSaveAfterSearch =
    "          Enter <A> to SAVE FACTORS for Amortization        ";
inline const std::string kDepressAfterTerm =
    "         Depress <ENTER> three times to return to menu            ";
inline const std::string kDepressAfterSearch =
    "       Depress <ENTER> three times to return to menu          ";
inline const std::string kCalculateTerm =
    "                        To caculate Term - enter 'P'                    ";
inline const std::string kFindTerm = "            To find Term - press <Enter>             ";
inline const std::string kInputPayments =
    "                       To input Payments - enter 'P'                   ";
inline const std::string kInputPaymentsSimple =
    "                      To input Payments - enter `P'                    ";
inline const std::string kEnterPayment =
    "                       Enter amount of payment                     ";
inline const std::string kSimpleBanner =
    "                          SIMPLE INTEREST                        ";
inline const std::string kAccuracy = "      (Interest & Total of Payments: +/- 0.000001%)        ";
inline const std::string kBackToCompound = "To return to Compounded Interest Mode - press `C' <Enter>";

// Columns 4-77 of a row: inside the double frame drawn from the second pass on.
inline std::string inside(const Row& r) { return r.text.substr(3, 74); }

// The compounded example loan.
constexpr const char* kLoan = "100000\r10\r360\r";

inline void startWhatIf(Harness& h) {
  h.installControlFiles();
  h.start("ktmain");
  h.type("W");
  ASSERT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
}

inline void expectCursor(const Harness& h, int row, int col) {
  EXPECT_EQ(h.screen().row(), row);
  EXPECT_EQ(h.screen().col(), col);
}

// The figures of one result (10-16, 59) and, where given, its two ratio lines.
struct Figures {
  const char* payment;
  const char* interest;
  const char* principal;
  const char* payments;
  const char* ratio;     // 16, 25 (6); nullptr: not looked at
  const char* trueRate;  // 18, 47 (7); nullptr: not looked at
};

inline void expectFigures(const Harness& h, const Figures& f) {
  EXPECT_EQ(h.at(10, 59, 14), f.payment);
  EXPECT_EQ(h.at(12, 59, 14), f.interest);
  EXPECT_EQ(h.at(14, 59, 14), f.principal);
  EXPECT_EQ(h.at(16, 59, 14), f.payments);
  for (int row : {10, 12, 14, 16}) EXPECT_EQ(h.attr(row, 70), attr(11, 0)) << row;
  if (f.ratio) {
    EXPECT_EQ(h.at(16, 9, 27), "Payback ratio = " + std::string(f.ratio) + ":1.00");
  }
  if (f.trueRate) {
    EXPECT_EQ(h.at(18, 19, 42),
              "  True `annual' interest is " + std::string(f.trueRate) + "percent");
  }
}

// The schedule's parameter screen after a hand-over: the loan shown, not asked.
inline void expectHandedOver(const Harness& h, const std::string& amount, const std::string& rate,
                             const std::string& months) {
  EXPECT_EQ(h.at(11, 17, 15), "Amount of loan?");
  EXPECT_EQ(h.at(11, 32, 14), amount);
  EXPECT_EQ(h.attr(11, 40), attr(11, 0));
  EXPECT_EQ(h.at(12, 17, 14), "Interest rate?");
  EXPECT_EQ(h.at(12, 32, 13), rate);
  EXPECT_EQ(h.at(13, 17, 17), "How many months? ");
  EXPECT_EQ(h.at(13, 34, 12), months);
  EXPECT_EQ(h.at(14, 17, 21), "First payment month? ");
}

// What-If and the sub-menu run on their own, with the state in reach of the test: every exit
// is recorded with the state at that moment; the main menu ends the run, and so does the
// schedule unless it is followed.
struct Probe {
  Next start = Next::WhatIf;
  bool followSchedule = false;
  MainState st;
  std::vector<std::pair<Next, MainState>> exits;
};
inline Probe* probe = nullptr;

inline void probeBody(console::Console& con) {
  Next next = probe->start;
  for (;;) {
    switch (next) {
      case Next::WhatIf: next = whatif::run(con, probe->st); break;
      case Next::SubMenu: next = whatif::runSubMenu(con, probe->st, false); break;
      case Next::ScheduleP: next = whatif::runSubMenu(con, probe->st, true); break;
      case Next::Amortization:
        if (!probe->followSchedule) return;
        next = runAmortization(con, probe->st);
        break;
      default: return;
    }
    probe->exits.emplace_back(next, probe->st);
  }
}

class WhatIfFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    h.installControlFiles();
    probe = &p;
  }
  void TearDown() override { probe = nullptr; }

  // What-If from the main menu of ktmain.
  void startFromMenu(const char* key = "w") {
    h.start();
    h.type(key);
    ASSERT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  }
  void startProbe(Next start = Next::WhatIf) {
    p.start = start;
    h.startBody(&probeBody, "ktmain");
  }
  std::vector<Next> trail() const {
    std::vector<Next> out;
    for (const auto& e : p.exits) out.push_back(e.first);
    return out;
  }
  void expectCursor(int row, int col) { kt::test::expectCursor(h, row, col); }

  Harness h;
  Probe p;
};

}  // namespace kt::test
