// The cursor's shape on the terminal from the text-mode cursor's scan lines.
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

}  // namespace
