// Code page 437: the glyph a code shows, and the code a typed character stands for.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Codes 0, 32 and 255 are expected to show alike, as a blank, so a glyph does not always lead back
// to a single code.
TEST(Cp437Test, TheCodesTheProgramsWriteShowTheirGlyphs) {
  struct Case {
    int code;
    const char* glyph;
  };
  for (const Case& c :
       {Case{24, "↑"},  Case{26, "→"},  Case{179, "│"}, Case{185, "╣"}, Case{186, "║"},
        Case{187, "╗"}, Case{188, "╝"}, Case{191, "┐"}, Case{192, "└"}, Case{193, "┴"},
        Case{194, "┬"}, Case{196, "─"}, Case{197, "┼"}, Case{200, "╚"}, Case{201, "╔"},
        Case{202, "╩"}, Case{203, "╦"}, Case{204, "╠"}, Case{205, "═"}, Case{206, "╬"},
        Case{217, "┘"}, Case{218, "┌"}, Case{219, "█"}, Case{255, " "}, Case{0, " "},
        Case{32, " "},  Case{'A', "A"}, Case{'~', "~"}}) {
    // The code is kept as an int so that a failure prints its number; a uint8_t would be streamed
    // as a raw character.
    EXPECT_EQ(console::cp437ToUtf8(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
  }
}

TEST(Cp437Test, TypedCharactersMapBackToTheirCode) {
  EXPECT_EQ(console::unicodeToCp437(U'a'), 'a');
  EXPECT_EQ(console::unicodeToCp437(U'é'), 130);
  EXPECT_EQ(console::unicodeToCp437(U'£'), 156);
  // Both refusals give -1, which lies outside 0 to 255 and so cannot be taken for a code. The
  // second is a control character, refused although its number would fit in a byte.
  EXPECT_EQ(console::unicodeToCp437(U'€'), -1);
  EXPECT_EQ(console::unicodeToCp437(U'\u0007'), -1);
}

}  // namespace
