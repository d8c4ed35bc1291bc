#pragma once
// What screen tests share: colours, blanks, code page 437 runs, and screen rows written as
// the Unicode glyphs a user sees, turned back into the code page 437 bytes of the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"

namespace kt::test {

inline std::uint8_t attr(int fg, int bg) { return console::attributeOf(fg, bg); }
inline std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// `n` copies of the code page 437 character `code`, as bytes of the screen.
inline std::string rep(int n, int code) {
  return std::string(static_cast<std::size_t>(n), static_cast<char>(code));
}
inline std::string chr(int code) { return rep(1, code); }

// UTF-8 text to code page 437 bytes. A no-break space (U+00A0, written "\u00a0") is code 255,
// the blank that is not a blank.
inline std::string cp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    char32_t code = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    int cp = code == U'\u00a0' ? 255 : console::unicodeToCp437(code);
    // The glyphs of the control codes (an arrow is code 24) stand on screens as well.
    for (int k = 1; cp < 0 && k < 32; ++k)
      if (console::cp437ToUnicode(static_cast<std::uint8_t>(k)) == code) cp = k;
    if (cp < 0) {
      ADD_FAILURE() << "no code page 437 glyph for U+" << std::hex << static_cast<int>(code);
      continue;
    }
    out += static_cast<char>(cp);
  }
  return out;
}

// Code page 437 bytes of the screen as the UTF-8 text a user reads (for failure messages).
inline std::string utf8Text(std::string_view cp437Bytes) {
  std::string out;
  for (char c : cp437Bytes) out += console::cp437ToUtf8(static_cast<std::uint8_t>(c));
  return out;
}

using Rows = std::vector<std::pair<int, const char*>>;

// Each listed row of the screen reads as written (a whole row of 80, or its start when
// shorter than 80 is not meant: give the row in full).
template <class ScreenSource>
void expectRows(const ScreenSource& h, const Rows& rows) {
  for (const auto& [row, text] : rows) {
    const std::string want = cp437(text);
    const std::string got = h.row(row);
    EXPECT_EQ(got, want) << "row " << row << "\n got: " << utf8Text(got)
                         << "\nwant: " << utf8Text(want);
  }
}

// Text at a row and column (UTF-8 as for expectRows) reads as written, for as long as the
// text runs: for the part of a row a case is about.
struct TextAt {
  int row;
  int col;
  const char* text;
};

template <class ScreenSource>
void expectTextAt(const ScreenSource& h, const std::vector<TextAt>& items) {
  for (const TextAt& item : items) {
    const std::string want = cp437(item.text);
    const std::string got = h.at(item.row, item.col, static_cast<int>(want.size()));
    EXPECT_EQ(got, want) << "row " << item.row << ", column " << item.col
                         << "\n got: " << utf8Text(got) << "\nwant: " << utf8Text(want);
  }
}

}  // namespace kt::test
