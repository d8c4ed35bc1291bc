/*
 * Checks the text formatPicture makes from a picture string and a list of items. Most tests hand a
 * table of Case rows to expectAll, which formats each row and compares the whole result, blanks
 * included. An item's type is part of the input: the same number as a float and as a double can
 * round differently and picks another exponent letter. The tests share only constants and helpers,
 * so they can run in any order.
 */
#include "console/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/screen_text.h"

namespace {

using console::formatPicture;
using console::PictureItem;
using kt::test::blanks;

// The braces build the items by type: 7.5f is a 32-bit value, 7.5 a 64-bit one and a literal a
// string. Dropping an "f" therefore changes what the row tests.
struct Case {
  const char* picture;
  std::vector<PictureItem> items;
  std::string expected;
};

// The items as typed in the table: 32-bit values with an "f", to every digit they hold.
std::string shown(const std::vector<PictureItem>& items) {
  std::ostringstream out;
  // The stream's default of six digits would show 1234567.89f as 1.23457e+06; 17 digits tell any
  // two doubles apart.
  out << std::setprecision(17);
  for (const auto& item : items) {
    const auto& v = item.value();
    // Whatever is neither float nor double is read as a string, so a further type in the variant
    // needs a branch of its own here.
    if (std::holds_alternative<float>(v))
      out << ' ' << std::get<float>(v) << 'f';
    else if (std::holds_alternative<double>(v))
      out << ' ' << std::get<double>(v);
    else
      out << " \"" << std::get<std::string>(v) << '"';
  }
  return out.str();
}

void expectAll(const std::vector<Case>& rows) {
  for (const auto& row : rows) {
    // The trace lives for one turn of the loop, so a failure names its own row; EXPECT_EQ lets the
    // later rows run.
    SCOPED_TRACE(std::string("picture \"") + row.picture + "\" with" + shown(row.items));
    EXPECT_EQ(formatPicture(row.picture, row.items), row.expected);
  }
}

// Each "\\\\" in the source is two backslashes in the picture, a string field two characters wide.
// The slashes between them are literal text.
const char* const kDatePicture = "  Default date = \\\\/\\\\/\\\\ / (apostrophe = yes)";
const char* const kUnpaidPicture =
    "                                       Total unpaid balance =   ,###,###.##";

// Commas and the point count in a field's width: "##,###.##" is nine wide, so 123,456.78 with its
// ten characters gets a "%" in front. A "%" in the picture itself is plain text.
TEST(Picture, SystemPictures) {
  expectAll({
      {"  #,###,###.##", {123456.789}, "    123,456.79"},
      {"  #,###,###.##", {0.0}, "          0.00"},
      {"   Payments equal:      ##,###.##", {1234.5}, "   Payments equal:       1,234.50"},
      {"   Payments equal:      ##,###.##", {-1234.5}, "   Payments equal:      -1,234.50"},
      {"   Payments equal:      ##,###.##", {123456.78}, "   Payments equal:      %123,456.78"},
      {"   Payments equal:      ##,###.##", {877.5715700888}, "   Payments equal:         877.57"},
      {"       ##.###%", {7.5f}, "        7.500%"},
      {"##.###%", {10.125f}, "10.125%"},
      {"Pay-off is ## years and ## months early...", {3.0f, 7.0f},
       "Pay-off is  3 years and  7 months early..."},
      {"#####)", {360.0f}, "  360)"},
      {"         #####", {0.4f}, "             0"},
      {"Term (months):       ###,###", {360.0f}, "Term (months):           360"},
      {kDatePicture, {"12", "05", "92"}, "  Default date = 12/05/92 / (apostrophe = yes)"},
      {kDatePicture, {"1", "5", "92"}, "  Default date = 1 /5 /92 / (apostrophe = yes)"},
      {kUnpaidPicture, {1234.5},
       "                                       Total unpaid balance =   ,  1,234.50"},
  });
}

// Rounding comes before the width check: 99.995 becomes 100.00, six characters for five places,
// hence the "%", while 999.995 becomes 1,000.00 and just fills its eight.
TEST(Picture, RoundingFromTheSixteenDigitExpansion) {
  expectAll({
      // 2.675 as a double is a hair below 2.675 but its 16 digits read 2.675000...; the
      // float nearest 2.675 reads 2.674999952... and stays below the half.
      {"##.##", {2.675}, " 2.68"},
      {"##.##", {2.675f}, " 2.67"},
      {"##.##", {99.995}, "%100.00"},
      {"#,###.##", {999.995}, "1,000.00"},
      {"#,###.##", {9999.994}, "9,999.99"},
      {"##", {2.5}, " 3"},
      {"##", {-2.5}, "-3"},
      {"##", {0.5}, " 1"},
      {"##.##", {0.005}, " 0.01"},
      {"##.##", {-0.005}, "-0.01"},
      // Halves go away from zero on the 16-digit expansion; a 32-bit value is its own value.
      {"##.##", {0.125}, " 0.13"},
      {"##.##", {0.125f}, " 0.13"},
      {"##.##", {-0.125}, "-0.13"},
      {"##.##", {1.005}, " 1.01"},  // 1.00499999999999989... is 1.005000000000000 in 16 digits
      {"##.##", {1.005f}, " 1.00"},
      {"#.#", {0.25}, "0.3"},
      {"###", {2.5}, "  3"},
      {"###", {-2.5}, " -3"},
      {"##.##", {0.12499999999999999}, " 0.13"},
      // Digits past the sixteenth of the widened float are zeros.
      {"#.##################", {0.1f}, "0.100000001490116100"},
  });
}

// 32-bit values: the cents they hold, not the ones typed.
TEST(Picture, ThirtyTwoBitValuesShowWhatTheyHold) {
  // Above 2^24 floats are two apart, so 16777217 is already 16777216 when it reaches the
  // formatter. Its 13 characters overflow the 12 of the field. 2^32 is exact in both widths and
  // reads the same.
  expectAll({
      {"#,###,###.##", {1234567.89f}, "1,234,567.88"},  // 1234567.875
      {"#,###,###.##", {16777217.0f}, "%16,777,216.00"},
      {"##,###.##", {1234.565f}, " 1,234.56"},
      {"##,###.##", {99999.995f}, "99,999.99"},  // 99999.9921875
      {"###,###,###,###.##", {4294967296.0}, "  4,294,967,296.00"},
      {"###,###,###,###.##", {4294967296.0f}, "  4,294,967,296.00"},
  });
}

// A minus sign takes one of the field's positions, and the 0 before the point is written only if a
// position is left: -0.5 in "#.##" is "-.50", in "##.##" it would be "-0.50". A negative zero has
// no sign, unlike a small negative that rounds to zero.
TEST(Picture, SignAndLeadingZero) {
  expectAll({
      {"##.##", {-0.004}, "-0.00"},
      {"##.##", {0.004}, " 0.00"},
      {"##", {-0.4f}, "-0"},
      {"##.##", {-0.0}, " 0.00"},
      // Negatives that round to zero keep their sign; the 0 needs a position of its own.
      {"##.##", {-0.0049}, "-0.00"},
      {"#.##", {-0.0049}, "-.00"},
      {"###", {-0.4}, " -0"},
      {"#", {-0.4}, "-"},
      {"##.#", {-0.04f}, "-0.0"},
      {"#.#", {-0.25}, "-.3"},
      {"#.##", {0.5}, "0.50"},
      {"#.##", {-0.5}, "-.50"},
      // Fields that start with the point.
      {".##", {0.5}, ".50"},
      {".###", {0.1f}, ".100"},
      {"$.##", {0.07}, "$.07"},
      {"##,###.##", {-1234.5}, "-1,234.50"},
      {"##,###.##", {-123.0}, "  -123.00"},
      {"###,###,###", {1234567.0}, "  1,234,567"},
      {"###", {1234.0f}, "%1234"},
      {"##.", {7.0f}, " 7."},
      {"###.", {7.6}, "  8."},
  });
}

// The overflow is counted in characters, sign and commas included: -1,234,567.00 has 13 for a
// field of nine, four too many, and is still written out. One digit more makes five and goes to
// the exponential form of the next test.
TEST(Picture, OverflowByOneToFourWritesTheDigits) {
  expectAll({
      {"##,###.##", {123456.78}, "%123,456.78"},
      {"##,###.##", {1234567.0}, "%1,234,567.00"},
      {"##,###.##", {-1234567.0}, "%-1,234,567.00"},
      {"##,###.##", {12345678.0}, "%12,345,678.00"},
      {"###.##", {12345.0}, "%12345.00"},
      {".##", {-0.5}, "%-.50"},
      {".##", {0.999}, "%1.00"},
      {".##", {1234.5}, "%1234.50"},
      // "%" and the digits, no blanks.
      {"##.##", {123.4}, "%123.40"},
      {"##.##", {-123.4}, "%-123.40"},
      {"##.##", {12345.6}, "%12345.60"},
      {"##.##", {123456.7}, "%123456.70"},
      {"#,###.##", {-999.995}, "%-1,000.00"},
      {"#,###.##", {9999.995}, "%10,000.00"},
      {"###,###", {999999.5}, "%1,000,000"},
      {"#,###,###", {-999999.5}, "%-1,000,000"},
  });
}

// After the "%" comes a place for the sign, then the mantissa without commas. Its whole digits are
// the positions before the point, commas counted, less one for the sign: "##,###.##" has six, so
// 123456789 becomes 12345.68 with exponent 4. A lone "#" still shows one digit. In the carry row
// 99999.9999 rounds to 100000.00, so it is written as 10000.00 and the exponent goes from 4 to 5.
TEST(Picture, OverflowByFiveOrMoreIsExponentialInTheField) {
  expectAll({
      {"##,###.##", {123456789.0f}, "% 12345.68E+04"},
      {"##,###.##", {123456789.0}, "% 12345.68D+04"},
      {"##,###.##", {-123456789.0}, "%-12345.68D+04"},
      {"##,###.##", {-12345678.0}, "%-12345.68D+03"},
      // Rounding carries into a new digit: the mantissa is renormalised.
      {"##,###.##", {999999999.0}, "% 10000.00D+05"},
      {"###", {99999999.9}, "% 10D+07"},
      {"###.##", {12345678.0}, "% 12.35D+06"},
      {"#####", {1234567890.0}, "% 1235D+06"},
      {"##,###,###.##", {1e20}, "% 100000000.00D+12"},
      {"##,###,###.##", {-1e300}, "%-100000000.00D+292"},
      {".##", {12345.0}, "% .12D+05"},
      {".##", {123456.0}, "% .12D+06"},
      {"#", {123456.0f}, "% 1E+05"},
      // E for a 32-bit value, D for a 64-bit one.
      {"#,###", {12345678.0}, "% 1235D+04"},
      {"#,###", {-1234567.0}, "%-1235D+03"},
      {"##.##", {1234567.0}, "% 1.23D+06"},
      {"##.##", {1234567.0f}, "% 1.23E+06"},
      {"##.##", {-1234567.0}, "%-1.23D+06"},
      {"#,###.##", {1234567890.0}, "% 1234.57D+06"},
      {"##,###.##", {-123456789.0f}, "%-12345.68E+04"},
      {"####.#", {1e22}, "% 100.0D+20"},
      {"##.##", {3.4e38f}, "% 3.40E+38"},
  });
}

// A comma among a field's positions, or right after them, asks for thousands separators; one
// before the first position is literal text.
TEST(Picture, ThousandsSeparatorsAndLiteralCommas) {
  // Where the comma stands does not matter, the digits are grouped in threes: "##,#.#" shows
  // 1,234.6. The comma also widens the field, so "##," holds 12 as a blank and two digits.
  expectAll({
      {",###.##", {1234.5}, ",%1234.50"},
      {"##,#.#", {1234.56}, "%1,234.6"},
      {"#,##,#", {1234567.0}, "%1,234,567"},
      {"###,", {1234.0}, "%1,234"},
      {" ##, ##;", {12.0, 345.0, 6.0}, "  12 %345;   6 "},  // "##," is one field
  });
}

// After the last item the literal text still runs on, up to the next field or the picture's end. A
// picture without a field uses up no items, so it must not be repeated until they run out.
TEST(Picture, WalkingThePicture) {
  expectAll({
      // More items than fields: start over, leading text again.
      {"Value ## end", {1.0f, 2.0f}, "Value  1 endValue  2 end"},
      {"A ## B ## C", {1.0f, 2.0f, 3.0f}, "A  1 B  2 CA  3 B "},
      {"A ## B", {1.0, 2.0, 3.0}, "A  1 BA  2 BA  3 B"},
      {"L# M# N", {1.0, 2.0, 3.0}, "L1 M2 NL3 M"},
      {"##:", {1.0f, 2.0f, 3.0f}, " 1: 2: 3:"},
      {"##.##", {1.5f, 2.5, -0.001f}, " 1.50 2.50-0.00"},
      {"##\\\\", {5.0, "ab", 6.0}, " 5ab 6"},
      // Fewer items than fields: stop at the next field.
      {"Pay-off is ## years and ## months early...", {3.0f},
       "Pay-off is  3 years and "},
      {"Total: ##.## end", {}, "Total: "},
      // No field at all: the picture once, however many items.
      {"Hello, world.", {}, "Hello, world."},
      {"Hello, world.", {1.0f, "x", 2.0}, "Hello, world."},
      {"", {1.0f}, ""},
  });
}

// A string field is as wide as everything from one backslash to the other, both included: with two
// blanks between them it is four, and "abcdef" is cut to "abcd". Shorter strings are padded on the
// right. A backslash that opens no such pair is literal, and so is a second point after a number.
TEST(Picture, LiteralAndStringFields) {
  expectAll({
      {"+##", {5.0f}, "+ 5"},
      {"(##)-", {5.0f}, "( 5)-"},
      {", ##", {5.0f}, ",  5"},
      {"##.##.", {5.0f}, " 5.00."},
      {"a\\b ##", {5.0f}, "a\\b  5"},
      {"trailing \\", {}, "trailing \\"},
      {"[\\  \\]", {"abcdef"}, "[abcd]"},
      {"[\\  \\]", {"ab"}, "[ab  ]"},
      {"[\\\\]", {""}, "[  ]"},
      {"[\\\\]", {std::string("xyz")}, "[xy]"},
      {"[\\\\]", {"x", "yz", ""}, "[x ][yz][  ]"},
      {"\\    \\|", {"abcdefghij", "ab"}, "abcdef|ab    |"},
      {"\\\\/\\\\/\\\\ z", {"1", "22", "333", ""}, "1 /22/33 z  /"},
  });
}

TEST(Picture, MismatchedItemLeavesItsFieldBlank) {
  expectAll({
      {"[##.##][\\\\]", {"x", 1.0}, "[     ][  ]"},
      {"[##.##][\\\\]", {1.5, "ok"}, "[ 1.50][ok]"},
  });
}

// Thirty # split into a field of 24 and one of six. The point is not counted: "#." takes 23 more
// #, so 0.5 shows 23 decimals, and output stops at the seven # left over, which have no item.
TEST(Picture, FieldHoldsAtMostTwentyFourPositions) {
  const std::string thirty(30, '#');
  const PictureItem items[] = {1.0, 2.0};
  EXPECT_EQ(formatPicture(thirty, items), blanks(23) + "1" + blanks(5) + "2");
  const std::string wide = "#." + std::string(30, '#');
  const PictureItem one[] = {0.5};
  EXPECT_EQ(formatPicture(wide, one), "0.5" + std::string(22, '0'));
}

// The name stands after the "%" and the sign's place, and the closing bracket shows that the text
// after the field still follows.
TEST(Picture, NonFiniteValuesDoNotBreakTheLine) {
  const double inf = std::numeric_limits<double>::infinity();
  expectAll({
      {"[##.##]", {inf}, "[% INF]"},
      {"[##.##]", {-inf}, "[%-INF]"},
      {"[##.##]", {std::numeric_limits<float>::quiet_NaN()}, "[% NAN]"},
  });
}

// A whole table row with 32-bit and 64-bit items mixed. The slash parts "##/##" into two fields,
// which makes eight fields for eight items, so the picture is walked exactly once.
TEST(Picture, AmortizationRow) {
  const char* const row =
      " ###   ##/##  ##,###.## ##,###,###.##  ##,###.## ##,###,###.## ##,###,###.##";
  const std::vector<PictureItem> items = {12.0f,  5.0f,  93.0f,       691.32f,
                                          8465.75, 186.25f, 2269.05, 97730.95};
  EXPECT_EQ(formatPicture(row, items),
            "  12    5/93     691.32      8,465.75     186.25      2,269.05     97,730.95");
}

}  // namespace
