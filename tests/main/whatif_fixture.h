#pragma once
// What the What-If tests share: the screen-row builders, the hint texts every blank counted,
// and ktmain started at What-If.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/screen.h"
#include "tests/support/harness.h"

namespace whatif_test {

using kt::test::Harness;

inline std::string rep(int n, int code) { return std::string(static_cast<std::size_t>(n), static_cast<char>(code)); }
inline std::string chr(int code) { return rep(1, code); }
inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
inline std::uint8_t attr(int fg, int bg) { return console::attributeOf(fg, bg); }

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

// The compounded example loan.
constexpr const char* kLoan = "100000\r10\r360\r";

}  // namespace whatif_test
