/*
 * Checks the conversions between numbers and decimal text in both directions. Writing keeps up to
 * 7 significant digits for a float and 16 for a double, with a blank where a minus sign would
 * stand. Reading comes in two kinds: a lenient one that takes the number leading a text and clamps
 * what is out of range, and a strict one for typed lines that accepts the whole line or refuses
 * it. The tests mostly walk tables, and numbers are compared exactly, so an error in the last bit
 * fails.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using console::numberText;
using console::parseEntryNumber;
using console::textToFloat;
using console::textToNumber;

struct FloatText {
  float value;
  const char* text;
};

struct DoubleText {
  double value;
  const char* text;
};

// Fixed notation is used while the number fits in 7 digits, without a zero before the point.
// 1234567 still fits; 12345678 does not and becomes 1.234568E+07. Below 1 the places after the
// point count: .0000001 has seven, while 1.5e-7 would need eight and turns to 1.5E-07.
TEST(NumberText, Float) {
  const std::vector<FloatText> rows = {
      {1.0f, " 1"},
      {-3.5f, "-3.5"},
      {0.5f, " .5"},
      {360.0f, " 360"},
      {1234567.0f, " 1234567"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {0.0000001f, " .0000001"},
      {0.5e-6f, " .0000005"},  // 4.99999998...E-07 rounds up to one digit
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {0.00001234f, " 1.234E-05"},
      {0.1f, " .1"},
      {0.3f, " .3"},
      {-0.0001f, "-.0001"},
      {0.1234567f, " .1234567"},
      {1.0f / 3.0f, " .3333333"},
      {1234.565f, " 1234.565"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {2.0f, " 2"},
      {33000.0f, " 33000"},
      {9999999.0f, " 9999999"},
      {1e6f, " 1000000"},
      {65536.5f, " 65536.5"},
      {123456.7f, " 123456.7"},
      {1234567.5f, " 1234568"},
      {16777217.0f, " 1.677722E+07"},
      {99999995.0f, " 9.999999E+07"},  // held as 99999992
      // The float nearest 0.01 lies below it; its 7-digit rounding carries to .01.
      {0.01f, " .01"},
      // Eight places after the point is one too many for fixed notation.
      {0.01234567f, " 1.234567E-02"},
      {-1.5e-10f, "-1.5E-10"},
      {123456.8f, " 123456.8"},
      {99999999.0f, " 1E+08"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {1.17549435e-38f, " 1.175494E-38"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(numberText(row.value), row.text);
  }
}

// The same rules with 16 digits and the exponent letter D. 1e-16 needs exactly 16 places and stays
// fixed; 1e-17 and 1.5e-16 both need 17 and go to the exponent form.
TEST(NumberText, Double) {
  const std::vector<DoubleText> rows = {
      {1.0 / 3.0, " .3333333333333333"},
      {2.0 / 3.0, " .6666666666666666"},
      {100.0, " 100"},
      {123456.789012, " 123456.789012"},
      {1000000000000000.0, " 1000000000000000"},
      {999999999999999.9, " 999999999999999.9"},
      {10000000000000000.0, " 1D+16"},  // also what 9999999999999999 is held as
      {1234.5, " 1234.5"},
      {-3.5, "-3.5"},
      {0.0, " 0"},
      {123456.785, " 123456.785"},
      // The double nearest 877.5715700888 lies below it by more than the 16th digit.
      {877.5715700888, " 877.5715700887999"},
      // The 16-digit expansion hides the binary noise of 0.1 + 0.2.
      {0.1 + 0.2, " .3"},
      {2.675, " 2.675"},
      {1e-16, " .0000000000000001"},
      {1e-17, " 1D-17"},
      {1.5e-16, " 1.5D-16"},
      {-0.0000001, "-.0000001"},
      {1.5e-5, " .000015"},
      {1e300, " 1D+300"},
      {-2.5e-300, "-2.5D-300"},
      {1e100, " 1D+100"},
      {-1e-100, "-1D-100"},
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
      {5e-324, " 4.940656458412465D-324"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(numberText(row.value), row.text);
  }
}

// The sign column is kept for these words too: a blank, or the minus of negative infinity.
TEST(NumberText, NonFiniteValuesGiveAWordNotGarbage) {
  EXPECT_EQ(numberText(std::numeric_limits<double>::infinity()), " INF");
  EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity()), "-INF");
  EXPECT_EQ(numberText(std::numeric_limits<double>::quiet_NaN()), " NAN");
}

// Every amount with at most 7 significant digits survives the float text and back; every
// cent amount survives the double text and back.
TEST(NumberText, AmountsSurviveTextAndBack) {
  // The step samples the range instead of trying all ten million amounts. The top of the range,
  // 99999.99, has the full 7 digits a float text can hold.
  for (long cents = 0; cents <= 9999999; cents += 7919) {
    const float f = static_cast<float>(cents) / 100.0f;
    // The factor gives the double larger amounts, up to about 13.7 million, while the product of
    // at most 1369999863 still fits in a 32-bit long.
    const double d = static_cast<double>(cents * 137) / 100.0;
    SCOPED_TRACE(cents);
    EXPECT_EQ(textToFloat(numberText(f)), f);
    // For zero this is -0.0f, which is written as " 0" and reads back as plain 0; the two compare
    // equal.
    EXPECT_EQ(textToFloat(numberText(-f)), -f);
    EXPECT_EQ(textToNumber(numberText(d)), d);
  }
}

struct TextValue {
  const char* text;
  double value;
};

// Blanks are skipped even inside a number, so "7 7e 1" is 77e1 = 770. Reading stops at the first
// character that cannot continue the number: "1.2.3" gives 1.2 and "0x10" gives 0. An exponent
// letter without digits is ignored, as in "1e+", and a text with no leading number gives 0.
TEST(TextToNumber, TakesTheLeadingNumber) {
  const std::vector<TextValue> rows = {
      {"12abc", 12.0},
      {"abc", 0.0},
      {"", 0.0},
      {"1.5D+02", 150.0},
      {"1.5d2", 150.0},
      {"2.5E-1", 0.25},
      {"  -3.5", -3.5},
      {" - 3.5", -3.5},
      {" 360 ", 360.0},
      {"1 2 3", 123.0},
      {"- 4 . 5", -4.5},
      {"4 2 . 5", 42.5},
      {"7 7e 1", 770.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"+7", 7.0},
      {"+.5", 0.5},
      {"--5", 0.0},
      {"1.2.3", 1.2},
      {"1,500", 1.0},
      {"15OO", 15.0},
      {"1D3", 1000.0},
      {"1e", 1.0},
      {"1e+", 1.0},
      {"1ex", 1.0},
      {"1e5e3", 1e5},
      {"1.5e3.5", 1500.0},
      {"-.5e-1x", -0.05},
      {"-", 0.0},
      {".", 0.0},
      {"e5", 0.0},
      {"$12", 0.0},
      {"0x10", 0.0},
      {"007", 7.0},
      {"0.000", 0.0},
      {"1.234568E+07", 12345680.0},
      {"123456.785", 123456.785},
      {"0.1", 0.1},
      {"100000000000000000000000", 1e23},
      {"0.000000000000000000000000000000000000000000000000001", 1e-51},
      {"17976931348623157e292", std::numeric_limits<double>::max()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(textToNumber(row.text), row.value);
  }
}

// Too large a number gives the largest finite value with its sign, not infinity. The exponents of
// more than twenty digits would overflow an integer if they were simply added up, and must still
// end at the right limit. A zero stays 0 whatever its exponent.
TEST(TextToNumber, OutOfRangeClampsToLargestOrZero) {
  const double largest = std::numeric_limits<double>::max();
  EXPECT_EQ(textToNumber("1e999"), largest);
  EXPECT_EQ(textToNumber("-1e999"), -largest);
  EXPECT_EQ(textToNumber("1e99999999999999999999999"), largest);
  EXPECT_EQ(textToNumber("1e-999"), 0.0);
  EXPECT_EQ(textToNumber("-1e-99999999999999999999"), 0.0);
  EXPECT_EQ(textToNumber("0e99999"), 0.0);
}

TEST(TextToFloat, RoundsOnceFromTheDecimalText) {
  EXPECT_EQ(textToFloat("1.234568E+07"), 12345680.0f);
  EXPECT_EQ(textToFloat(" 1234.565 "), 1234.565f);
  EXPECT_EQ(textToFloat("12abc"), 12.0f);
  EXPECT_EQ(textToFloat("1.5D+02"), 150.0f);
  // Just above the midpoint between 0.5f and the next float, but it rounds to the midpoint
  // as a double: a detour through double would then round to 0.5f.
  EXPECT_EQ(textToFloat("0.50000002980232238770"), std::nextafter(0.5f, 1.0f));
  // 1e39 fits in a double but not in a float, so the clamp has to use the float's own range. 1e-50
  // lies below the smallest float and becomes 0.
  EXPECT_EQ(textToFloat("1e39"), std::numeric_limits<float>::max());
  EXPECT_EQ(textToFloat("-1e39"), -std::numeric_limits<float>::max());
  EXPECT_EQ(textToFloat("1e-50"), 0.0f);
}

struct Entry {
  const char* line;
  bool accepted;
  double value;  // when accepted
};

// Unlike textToNumber, the whole line has to be a number: "12abc" is refused here where the
// lenient reader gives 12. Blanks and tabs are skipped anywhere, and an empty line counts as 0.
// Too large a number is refused instead of clamped, but one too small, such as 1e-400, is accepted
// as 0.
TEST(ParseEntryNumber, Double) {
  const std::vector<Entry> rows = {
      {"1500.5", true, 1500.5},
      {"   1500.5   ", true, 1500.5},
      {"\t1500.5\t", true, 1500.5},
      {"1 500", true, 1500.0},
      {"1\t5 0 0", true, 1500.0},
      {"", true, 0.0},
      {"    ", true, 0.0},
      {"-1.5e3", true, -1500.0},
      {"- 2", true, -2.0},
      {"+7", true, 7.0},
      {"1.5D+02", true, 150.0},
      {"1.5d2", true, 150.0},
      {"2E-2", true, 0.02},
      {".25", true, 0.25},
      {"8.", true, 8.0},
      {"1e-400", true, 0.0},
      // A sign or point with no digits reads as 0; an exponent letter with no digits as 1E0.
      {".", true, 0.0},
      {"-", true, 0.0},
      {"-.", true, 0.0},
      {"1e", true, 1.0},
      {"1E-", true, 1.0},
      {"1,500", false, 0},
      {"$1500", false, 0},
      {"15OO", false, 0},
      {"12abc", false, 0},
      {"1500,2", false, 0},
      {"1.2.3", false, 0},
      {"1e5e3", false, 0},
      {"1e5.", false, 0},
      {"e5", false, 0},
      {".e5", false, 0},
      {"+-5", false, 0},
      {"5-", false, 0},
      {"1e400", false, 0},
      {"-1e400", false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    // No row has the value -99, so finding it afterwards shows that a refused line left the
    // caller's variable untouched.
    double out = -99.0;
    EXPECT_EQ(parseEntryNumber(row.line, out), row.accepted);
    EXPECT_EQ(out, row.accepted ? row.value : -99.0);
  }
}

TEST(ParseEntryNumber, FloatRangeAndRounding) {
  float out = -99.0f;
  EXPECT_TRUE(parseEntryNumber(" 0.1 ", out));
  EXPECT_EQ(out, 0.1f);
  EXPECT_TRUE(parseEntryNumber("1 500", out));
  EXPECT_EQ(out, 1500.0f);
  // This is slightly below the largest float but rounds to it, so it is still in range.
  EXPECT_TRUE(parseEntryNumber("3.4028234e38", out));
  EXPECT_EQ(out, std::numeric_limits<float>::max());
  EXPECT_TRUE(parseEntryNumber("0.50000002980232238770", out));
  EXPECT_EQ(out, std::nextafter(0.5f, 1.0f));
  EXPECT_TRUE(parseEntryNumber("", out));
  EXPECT_EQ(out, 0.0f);

  // The last accepted line left 0 here. The marker is set again so that the three refusals can be
  // seen to write nothing.
  out = -99.0f;
  EXPECT_FALSE(parseEntryNumber("1e39", out));
  EXPECT_FALSE(parseEntryNumber("-3.5e38", out));
  EXPECT_FALSE(parseEntryNumber("15OO", out));
  EXPECT_EQ(out, -99.0f);
  // Within double range but not float range: refused for a float target only.
  double wide = 0;
  EXPECT_TRUE(parseEntryNumber("1e39", wide));
  EXPECT_EQ(wide, 1e39);
}

}  // namespace
