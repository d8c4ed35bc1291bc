// How a balance file stands to its log's last line: the one rule kt777o opens by and
// ktexport exports by.
#include "records/sound_loan.h"

#include <gtest/gtest.h>

namespace {

using records::BalanceStanding;
using Next = BalanceStanding::Next;

TEST(SoundLoan, TheBalanceStandsToTheLastLine) {
  const figures::PaymentRecord last{2, 41594, 10, 877.57, 832.96, 44.61, 99911.15, "41594"};
  struct Case {
    const char* label;
    float next;
    double balance;
    bool same;
    Next standing;
  } cases[] = {
      {"the payment after, the balance of the line", 3, 99911.15, true, Next::AfterLast},
      {"another balance", 3, 99866.17, false, Next::AfterLast},
      {"a balance moved by less than a cent", 3, 99911.151, false, Next::AfterLast},
      {"one posting behind", 2, 99955.76, false, Next::Last},
      {"ahead", 4, 99911.15, true, Next::Ahead},
      {"behind", 1, 99911.15, true, Next::Behind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const BalanceStanding s = records::standingOf({c.next, c.balance, "04/15/94", 0}, last);
    EXPECT_EQ(s.sameBalance, c.same);
    EXPECT_EQ(s.next, c.standing);
    EXPECT_EQ(s.agrees(), c.same && c.standing == Next::AfterLast);
  }
}

// Payment numbers are 32-bit: past 2^24 the one after the last is the last itself, and the
// balance file that names it follows the log, as it did when it was written.
TEST(SoundLoan, TheNextNumberIsWorkedInThirtyTwoBits) {
  figures::PaymentRecord last;
  last.paymentNumber = 16777216.0F;
  last.newBalance = 5;
  EXPECT_TRUE(records::standingOf({16777216.0F, 5, "", 0}, last).agrees());
}

}  // namespace
