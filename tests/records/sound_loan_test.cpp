// How a balance file stands to its log's last line: the one rule kt777o opens by and
// ktexport exports by.
#include "records/sound_loan.h"

#include <gtest/gtest.h>

#include "records/loan_files.h"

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
    const char* date = "04/15/94";
    bool sameDate = true;
  } cases[] = {
      {"the payment after, the balance of the line", 3, 99911.15, true, Next::AfterLast},
      {"another balance", 3, 99866.17, false, Next::AfterLast},
      {"a balance moved by less than a cent", 3, 99911.151, false, Next::AfterLast},
      {"one posting behind", 2, 99955.76, false, Next::Last},
      {"ahead", 4, 99911.15, true, Next::Ahead},
      {"behind", 1, 99911.15, true, Next::Behind},
      {"the date as existing spells it", 3, 99911.15, true, Next::AfterLast, "04 15 94"},
      {"another day", 3, 99911.15, true, Next::AfterLast, "04/16/94", false},
      {"no date", 3, 99911.15, true, Next::AfterLast, "zz/zz/zz", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const BalanceStanding s = records::standingOf({c.next, c.balance, c.date, 0}, last);
    EXPECT_EQ(s.sameBalance, c.same);
    EXPECT_EQ(s.sameDate, c.sameDate);
    EXPECT_EQ(s.next, c.standing);
    EXPECT_EQ(s.agrees(), c.same && c.sameDate && c.standing == Next::AfterLast);
  }
}

// Payment numbers are 32-bit: past 2^24 the one after the last is the last itself, and the
// balance file that names it follows the log, as it did when it was written.
TEST(SoundLoan, TheNextNumberIsWorkedInThirtyTwoBits) {
  figures::PaymentRecord last;
  last.paymentNumber = 16777216.0F;
  last.newBalance = 5;
  last.dateNumber = 0;
  EXPECT_TRUE(records::standingOf({16777216.0F, 5, "", 0}, last).agrees());
}

// Each log line follows the one before: the next number, and the balance before it less its
// principal in cents, the cents a posting splits by (its figures' last digits may differ).
TEST(SoundLoan, ALogLineFollowsTheOneBeforeToTheCent) {
  const figures::PaymentRecord before{1, 31594, 10, 900, 833.3333333333334, 66.67, 99933.33, "31594"};
  struct Case {
    const char* label;
    float number;
    double principal, balance;
    const char* refused;  // nullptr: it follows
  } cases[] = {
      {"as posted", 2, 67.22000000000003, 99866.11, nullptr},
      {"less than half a cent off", 2, 67.22, 99866.1149, nullptr},
      {"a cent off", 2, 67.22, 99866.12, records::unsound::kBadBalance},
      {"the same number again", 1, 67.22, 99866.11, records::unsound::kOutOfSequence},
      {"a number skipped", 3, 67.22, 99866.11, records::unsound::kOutOfSequence},
      {"a principal past any figure", 2, 1e300, 99866.11, records::damage::kOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const figures::PaymentRecord line{c.number, 41594, 10, 900, 832.78, c.principal, c.balance, "41594"};
    try {
      records::checkLogLine("HOME.LOG", 2, &before, line);
      EXPECT_EQ(c.refused, nullptr);
    } catch (const records::FileFailure& f) {
      ASSERT_NE(c.refused, nullptr) << f.text();
      EXPECT_EQ(f.where() + ": " + f.text(), std::string("HOME.LOG line 2: ") + c.refused);
    }
  }
  // The first line has no line before it: any balance.
  EXPECT_NO_THROW(records::checkLogLine("HOME.LOG", 1, nullptr, before));
}

}  // namespace
