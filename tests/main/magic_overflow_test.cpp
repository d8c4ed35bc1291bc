// Mortgage 'Magic': a refused payment too large for the Proposed figure's picture. The figure
// runs past the ten columns the refusal's word covers; none of its digits may stay.
#include <gtest/gtest.h>

#include <string>

#include "tests/main/magic_fixture.h"

namespace {

using magic_test::blank;
using magic_test::chr;
using magic_test::MagicFixture;

class MagicOverflow : public MagicFixture {};

TEST_F(MagicOverflow, RefusedOverflowingPaymentLeavesNoDigitOfItsFigure) {
  loan("100000", "10", "360");
  for (const char* typed : {"200000", "1e15", "99999999"}) {
    SCOPED_TRACE(typed);
    const int beeps = h.beeps();
    pay(typed);
    EXPECT_EQ(h.beeps(), beeps + 1);
    EXPECT_EQ(h.at(4, 40, 41), blank(41)) << "first analysis: no grid yet";
    expectCursor(4, 47);
  }
}

TEST_F(MagicOverflow, AfterAnotherTheGridBarUnderTheOverflowComesBack) {
  classicAnalysis();
  h.type("a");
  for (const char* typed : {"200000", "1e15"}) {
    SCOPED_TRACE(typed);
    pay(typed);
    EXPECT_EQ(h.at(4, 39, 22), chr(179) + blank(18) + chr(179) + blank(2));
    EXPECT_EQ(h.at(4, 61, 20), blank(20));
    expectCursor(4, 47);
  }
  // And the entry goes on as usual.
  pay("1200");
  EXPECT_EQ(h.at(23, 23, 8), "Select: ");
}

}  // namespace
