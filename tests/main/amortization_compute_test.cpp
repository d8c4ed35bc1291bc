// The run's payment counter: a 32-bit count that steps by one until the row limit, and stops
// where a 32-bit float can step no further instead of repeating the same month for ever.
#include <gtest/gtest.h>

#include "main/amort_compute.h"

namespace {

using namespace amortization;

struct CounterCase {
  float paymentNo;
  float rowLimit;
  bool more;        // another month follows
  float nextNo;     // the counter afterwards
};

class PaymentCounter : public ::testing::TestWithParam<CounterCase> {};

TEST_P(PaymentCounter, StepsToTheRowLimitAndNoFurther) {
  const CounterCase& c = GetParam();
  AmortSchedule s;
  s.paymentNo = c.paymentNo;
  s.rowLimit = c.rowLimit;
  EXPECT_EQ(nextPayment(s), c.more);
  EXPECT_EQ(s.paymentNo, c.nextNo);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PaymentCounter,
    ::testing::Values(CounterCase{1, 360, true, 2}, CounterCase{359, 360, true, 360},
                      CounterCase{360, 360, false, 361},
                      // a fractional limit from a hand-over: the last whole month below it
                      CounterCase{359, 359.5f, false, 360},
                      // 2^24: one more would round back to the same count
                      CounterCase{16777215, 3e7f, true, 16777216},
                      CounterCase{16777216, 3e7f, false, 16777216},
                      CounterCase{16777216, 1e30f, false, 16777216}));

}  // namespace
