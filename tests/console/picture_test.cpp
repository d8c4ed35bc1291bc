#include "console/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using console::formatPicture;
using console::PictureItem;

struct Case {
  const char* picture;
  std::vector<PictureItem> items;
  std::string expected;
};

void expectAll(const std::vector<Case>& rows) {
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("picture \"") + row.picture + "\"");
    EXPECT_EQ(formatPicture(row.picture, row.items), row.expected);
  }
}

const char* const kDatePicture = "  Default date = \\\\/\\\\/\\\\ / (apostrophe = yes)";
const char* const kUnpaidPicture =
    "                                       Total unpaid balance =   ,###,###.##";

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

TEST(Picture, RoundingFromTheSixteenDigitExpansion) {
  expectAll({
      // 2.675 as a double is a hair below 2.675 but its 16 digits read 2.675000...; the
      // float nearest 2.675 reads 2.674999952... and stays below the half.
      {"##.##", {2.675}, " 2.68"},
      {"##.##", {2.675f}, " 2.67"},
      {"##.##", {99.995}, "%100.00"},
      {"#,###.##", {999.995}, "1,000.00"},
      {"##", {2.5}, " 3"},
      {"##", {-2.5}, "-3"},
      {"##", {0.5}, " 1"},
      {"##.##", {0.005}, " 0.01"},
      {"##.##", {-0.005}, "-0.01"},
      // Digits past the sixteenth of the widened float are zeros.
      {"#.##################", {0.1f}, "0.100000001490116100"},
  });
}

TEST(Picture, SignAndLeadingZero) {
  expectAll({
      {"##.##", {-0.004}, "-0.00"},
      {"##.##", {0.004}, " 0.00"},
      {"##", {-0.4f}, "-0"},
      {"##.##", {-0.0}, " 0.00"},
      {"#.##", {0.5}, "0.50"},
      {"#.##", {-0.5}, "-.50"},
      {".##", {0.5}, ".50"},
      {"##,###.##", {-1234.5}, "-1,234.50"},
      {"##,###.##", {-123.0}, "  -123.00"},
      {"###,###,###", {1234567.0}, "  1,234,567"},
      {"###", {1234.0f}, "%1234"},
      {"##.", {7.0f}, " 7."},
  });
}

TEST(Picture, OverflowByOneToFourWritesTheDigits) {
  expectAll({
      {"##,###.##", {123456.78}, "%123,456.78"},
      {"##,###.##", {1234567.0}, "%1,234,567.00"},
      {"##,###.##", {-1234567.0}, "%-1,234,567.00"},
      {"##,###.##", {12345678.0}, "%12,345,678.00"},
      {"###.##", {12345.0}, "%12345.00"},
      {".##", {-0.5}, "%-.50"},
  });
}

TEST(Picture, OverflowByFiveOrMoreIsExponentialInTheField) {
  expectAll({
      {"##,###.##", {123456789.0f}, "% 12345.68E+04"},
      {"##,###.##", {123456789.0}, "% 12345.68D+04"},
      {"##,###.##", {-123456789.0}, "%-12345.68D+04"},
      {"##,###.##", {-12345678.0}, "%-12345.68D+03"},
      // Rounding carries into a new digit: the mantissa is renormalised.
      {"##,###.##", {999999999.0}, "% 10000.00D+05"},
      {"###.##", {12345678.0}, "% 12.35D+06"},
      {"#####", {1234567890.0}, "% 1235D+06"},
      {"##,###,###.##", {1e20}, "% 100000000.00D+12"},
      {"##,###,###.##", {-1e300}, "%-100000000.00D+292"},
      {".##", {12345.0}, "% .12D+05"},
      {"#", {123456.0f}, "% 1E+05"},
  });
}

TEST(Picture, WalkingThePicture) {
  expectAll({
      // More items than fields: start over, leading text again.
      {"Value ## end", {1.0f, 2.0f}, "Value  1 endValue  2 end"},
      {"A ## B ## C", {1.0f, 2.0f, 3.0f}, "A  1 B  2 CA  3 B "},
      {"##:", {1.0f, 2.0f, 3.0f}, " 1: 2: 3:"},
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
  });
}

TEST(Picture, MismatchedItemLeavesItsFieldBlank) {
  expectAll({
      {"[##.##][\\\\]", {"x", 1.0}, "[     ][  ]"},
      {"[##.##][\\\\]", {1.5, "ok"}, "[ 1.50][ok]"},
  });
}

TEST(Picture, FieldHoldsAtMostTwentyFourPositions) {
  const std::string thirty(30, '#');
  const PictureItem items[] = {1.0, 2.0};
  EXPECT_EQ(formatPicture(thirty, items), std::string(23, ' ') + "1" + std::string(5, ' ') + "2");
  const std::string wide = "#." + std::string(30, '#');
  const PictureItem one[] = {0.5};
  EXPECT_EQ(formatPicture(wide, one), "0.5" + std::string(22, '0'));
}

TEST(Picture, NonFiniteValuesDoNotBreakTheLine) {
  const double inf = std::numeric_limits<double>::infinity();
  expectAll({
      {"[##.##]", {inf}, "[% INF]"},
      {"[##.##]", {-inf}, "[%-INF]"},
      {"[##.##]", {std::numeric_limits<float>::quiet_NaN()}, "[% NAN]"},
  });
}

TEST(Picture, AmortizationRow) {
  const char* const row =
      " ###   ##/##  ##,###.## ##,###,###.##  ##,###.## ##,###,###.## ##,###,###.##";
  const std::vector<PictureItem> items = {12.0f,  5.0f,  93.0f,       691.32f,
                                          8465.75, 186.25f, 2269.05, 97730.95};
  EXPECT_EQ(formatPicture(row, items),
            "  12    5/93     691.32      8,465.75     186.25      2,269.05     97,730.95");
}

}  // namespace
