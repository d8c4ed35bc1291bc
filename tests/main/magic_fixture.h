#pragma once
// What the Mortgage 'Magic' tests share: ktmain started at the loan entry, the loan keys, the
// screen-row builders and the savings note and Noted Results frame every analysis ends with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "tests/support/harness.h"

namespace magic_test {

using kt::test::Harness;

inline std::string rep(int n, int code) { return std::string(static_cast<std::size_t>(n), static_cast<char>(code)); }
inline std::string chr(int code) { return rep(1, code); }
inline std::string blank(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
inline std::uint8_t attr(int fg, int bg) { return console::attributeOf(fg, bg); }

// Rows are written with Unicode box glyphs so that they can be read; this turns them back
// into the code page 437 bytes of the screen. '░' stands for code 255.
inline std::string cp437(std::string_view utf8) {
  struct Glyph {
    char32_t code;
    int cp;
  };
  static const Glyph kGlyphs[] = {
      {U'─', 196}, {U'│', 179}, {U'┬', 194}, {U'┴', 193}, {U'┼', 197}, {U'═', 205},
      {U'║', 186}, {U'╗', 187}, {U'╝', 188}, {U'╚', 200}, {U'┌', 218}, {U'┐', 191},
      {U'└', 192}, {U'┘', 217}, {U'↑', 24},  {U'░', 255},
  };
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    char32_t code = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    bool known = false;
    for (const Glyph& g : kGlyphs) {
      if (g.code == code) {
        out += static_cast<char>(g.cp);
        known = true;
      }
    }
    if (!known) ADD_FAILURE() << "no code page 437 glyph for U+" << std::hex << static_cast<int>(code);
  }
  return out;
}

using Rows = std::vector<std::pair<int, const char*>>;

inline void expectRows(const Harness& h, const Rows& rows) {
  for (const auto& [row, text] : rows) EXPECT_EQ(h.row(row), cp437(text)) << "row " << row;
}

// ktmain started and 'Magic' chosen: the principal is asked.
class MagicFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    h.installControlFiles();
    h.start();
    h.type("m");
  }
  void loan(const std::string& principal, const std::string& rate, const std::string& term) {
    h.type(principal + "\r" + rate + "\r" + term + "\r");
  }
  void pay(const std::string& amount) { h.type(amount + "\r"); }
  // The classic loan and the payment of 1,000.
  void classicAnalysis() {
    loan("100000", "10", "360");
    pay("1000");
  }
  void expectCursor(int row, int col) {
    EXPECT_EQ(h.screen().row(), row);
    EXPECT_EQ(h.screen().col(), col);
  }
  void expectNoNotANumber() {
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(h.row(row).find("NAN"), std::string::npos) << row;
  }
  void expectSavingsNote() {
    EXPECT_EQ(h.at(18, 3, 76),
              "NOTE:  Before placing your savings in a bank, investigate the EXCESS OF PAY-");
    EXPECT_EQ(h.at(19, 3, 76),
              "MENTS ANNUAL percentage YIELD.  Savings invested here may pay a much greater");
    EXPECT_EQ(h.at(20, 3, 76),
              "interest equivalent!  After your mortgage is paid off, assault other commit-");
    EXPECT_EQ(h.at(21, 3, 76),
              "ments similarly, highest interest first... Refrain from NEW credit spending!");
    EXPECT_EQ(h.attr(18, 3), attr(11, 0));
    EXPECT_EQ(h.attr(18, 63), attr(11, 0));
    EXPECT_EQ(h.attr(18, 64), attr(15, 0));
    EXPECT_EQ(h.attr(18, 78), attr(15, 0));
    EXPECT_EQ(h.attr(19, 3), attr(15, 0));
    EXPECT_EQ(h.attr(19, 32), attr(15, 0));
    EXPECT_EQ(h.attr(19, 33), attr(11, 0));
    EXPECT_EQ(h.attr(21, 78), attr(11, 0));
  }
  // The table's frame and headings, colour 3 on 0.
  void expectNotedTable() {
    EXPECT_EQ(h.at(16, 4, 75), chr(218) + rep(73, 196) + chr(191));
    EXPECT_EQ(h.at(22, 4, 75), chr(192) + rep(73, 196) + chr(217));
    for (int row = 17; row <= 21; ++row) {
      EXPECT_EQ(h.at(row, 4, 1), chr(179)) << row;
      EXPECT_EQ(h.at(row, 78, 1), chr(179)) << row;
    }
    EXPECT_EQ(h.at(17, 24, 52), "Sample    Payment     Term          Savings    EOPAY");
    EXPECT_EQ(h.at(18, 6, 14), "Noted Results:");
    for (auto [row, col] : {std::pair{16, 4}, {17, 24}, {17, 71}, {18, 6}, {21, 78}})
      EXPECT_EQ(h.attr(row, col), attr(3, 0)) << row << "," << col;
  }
  // One noted row from column 23: sample, payment, term, savings, yield.
  std::string notedRow(int row) { return h.at(row, 23, 54); }

  Harness h;
};

}  // namespace magic_test
