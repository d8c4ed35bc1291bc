// How the log report reads a payment's date out of its mmddyy number, and how it names the
// calendar years it closes.
#include "records/log_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {


using namespace records;

// A number below 100000 has lost its month's leading zero, which must be put back: 31594 is
// 03/15/94, while 100100 already has six digits and is 10/01/00.
TEST(LogDatesTest, PaymentLineDatesKeepTwoDigitMonths) {
  struct Case {
    float number;
    const char* mmddyy;
  } cases[] = {{31594, "03/15/94"}, {100100, "10/01/00"}, {10100, "01/01/00"},
               {123199, "12/31/99"}, {110595, "11/05/95"}};
  for (const Case& c : cases) {
    const PaymentLineDate d = splitPaymentDate(c.number, recordDateText(c.number));
    EXPECT_EQ(d.month + "/" + d.day + "/" + d.year, c.mmddyy) << c.number;
  }
}

// The last two digits decide: 00 to 50 fall in 2000 to 2050, 51 to 99 in 1951 to 1999.
TEST(LogDatesTest, TwoDigitYearsFrom1951To2050) {
  EXPECT_EQ(fourDigitYear(" 31594"), "1994");
  EXPECT_EQ(fourDigitYear(" 100100"), "2000");
  EXPECT_EQ(fourDigitYear(" 10150"), "2050");
  EXPECT_EQ(fourDigitYear(" 10151"), "1951");
  EXPECT_EQ(fourDigitYear(" 123199"), "1999");
}

// Leap years follow that same window, so 48 means 2048 and 52 means 1952. Each part must be two
// digits: "1E", "-1", "+3" or " 4" could pass as numbers but are refused.
TEST(LogDatesTest, CalendarDatesInTheReportsCentury) {
  struct Case {
    const char* mmddyy;
    bool isDate;
  } cases[] = {
      {"03/15/94", true},  {"12/31/99", true},  {"01/01/00", true},  {"01/31/94", true},
      {"02/29/00", true},  // 2000: a leap year
      {"02/29/96", true},  {"02/29/52", true},  {"02/29/48", true},  {"04/30/94", true},
      {"02/29/94", false}, {"02/29/50", false},  // 2050: none
      {"02/30/94", false}, {"04/31/94", false}, {"13/01/94", false}, {"00/10/94", false},
      {"01/00/94", false}, {"00/00/00", false}, {"99/99/99", false}, {"zz/zz/zz", false},
      {"1E/05/00", false}, {"-1/E0/50", false}, {"03/15/ 4", false}, {"3 /15/94", false},
      {"+3/15/94", false},
  };
  for (const Case& c : cases) {
    const std::string d = c.mmddyy;
    EXPECT_EQ(isCalendarDate(d.substr(0, 2), d.substr(3, 2), d.substr(6, 2)), c.isDate) << d;
  }
  // Parts of the wrong length are refused too, even where their value would make a real date.
  EXPECT_FALSE(isCalendarDate("3", "15", "94"));
  EXPECT_FALSE(isCalendarDate("03", "15", "1994"));
}

// 11 is "th" but 111 is "st", so a change to match English would alter the suffixes expected here
// for numbers past 99.
TEST(LogDatesTest, OrdinalSuffixes) {
  const std::pair<float, const char*> cases[] = {
      {1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {10, "th"}, {11, "th"},
      {12, "th"}, {13, "th"}, {19, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"},
      {31, "st"}, {42, "nd"}, {53, "rd"}, {99, "th"}, {111, "st"}, {122, "th"},
      // Past 99 the table, not English, decides: " 123" starts with " 12", " 113" has its
      // second character "1", " 213" has neither.
      {113, "th"}, {123, "th"}, {213, "rd"}, {1002, "nd"}, {1013, "th"}};
  for (auto [k, suffix] : cases) EXPECT_EQ(ordinalSuffix(k), suffix) << k;
}

}  // namespace
