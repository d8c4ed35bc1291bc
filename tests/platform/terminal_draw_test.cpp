// The cursor's shape on the terminal from the text-mode cursor's scan lines; the attributes of
// a terminal drawn without colours.
#include "platform/terminal_draw.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalDraw, ACursorCoveringHalfTheCellOrMoreIsABlock) {
  struct Case {
    bool visible;
    int start, stop;
    int mode;  // 0 hidden, 1 thin, 2 block
  };
  const Case cases[] = {
      {false, 0, 7, 0},  {true, 6, 7, 1},   {true, 0, 7, 2},   {true, 4, 7, 2},
      {true, 5, 7, 1},   {true, 12, 15, 1}, {true, 8, 15, 2},  {true, 7, 0, 1},
      {true, 5, 2, 2},   {true, -3, 2, 1},  {true, 6, 99, 2},
  };
  for (const Case& c : cases) {
    console::Screen s;
    s.setCursor(c.visible, c.start, c.stop);
    EXPECT_EQ(platform::terminal::cursorModeOf(s), c.mode)
        << c.visible << " " << c.start << "-" << c.stop;
  }
}

// The suite's own colours among them: 11 and 14 on black its text, 11 on blue its bars, 0 on 0
// its blanking, 30 (14 blinking) its warnings.
TEST(TerminalDraw, WithoutColoursTheAttributeIsReverseBoldUnderlineOrBlink) {
  struct Case {
    std::uint8_t attr;
    platform::terminal::Monochrome m;  // reverse, bold, underline, blink, hidden
  };
  const Case cases[] = {
      {0x07, {}},
      {0x03, {}},
      {0x0B, {false, true}},
      {0x0E, {false, true}},
      {0x0F, {false, true}},
      {0x1B, {true, true}},
      {0x17, {true}},
      {0x4F, {true, true}},
      {0x70, {true}},
      {0x01, {false, false, true}},
      {0x09, {false, true}},
      {0x19, {true, true}},
      {0x8E, {false, true, false, true}},
      {0x9B, {true, true, false, true}},
      {0x00, {false, false, false, false, true}},
      {0x11, {true, false, false, false, true}},
      {0x77, {true, false, false, false, true}},
      {0x08, {false, true}},
      {0x80, {false, false, false, true, true}},
  };
  for (const Case& c : cases) {
    const auto m = platform::terminal::monochromeOf(c.attr);
    EXPECT_EQ(m, c.m) << std::hex << int(c.attr) << ": " << m.reverse << m.bold << m.underline
                      << m.blink << m.hidden;
  }
}

}  // namespace
