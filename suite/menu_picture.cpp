/*
 * Draws the main menu and the payment log's border from character codes at fixed screen positions.
 * Each function sets its own colour before it writes, so the functions do not depend on the colour
 * left by another. Box and items are drawn separately and must keep matching columns.
 */
#include "suite/menu_picture.h"
#include "console/screen_writes.h"

namespace suite {

using console::at;
using console::chr;
using console::rep;

namespace {

constexpr const char* kMenuItems[] = {
    "  <I> - <I>nformation       ", "  <M> - <M>ortgage 'Magic'  ",
    "  <W> - <W>hat-if           ", "  <A> - <A>mortization      ",
    "  <P> - <P>ayment Log       ", "  <X> - e<X>it program      ",
};

}  // namespace

void drawMenuBox(console::Console& con) {
  con.colour(11, 0);
  // The pieces add up to 30 characters (1 + 1 + 16 + 11 + 1), which puts the corners in columns 25
  // and 54, in line with the sides below.
  at(con, 14, 25, chr(197) + chr(196) + std::string(16, ' ') + rep(11, 196) + chr(197));
  at(con, 14, 23, chr(192) + chr(196));
  at(con, 14, 55, chr(196) + chr(217));
  at(con, 13, 23, chr(218) + chr(196) + chr(191));
  at(con, 13, 54, chr(218) + chr(196) + chr(191));
  for (int row = 15; row <= 20; ++row) {
    at(con, row, 25, chr(179));
    at(con, row, 54, chr(179));
  }
  at(con, 21, 25, chr(197) + rep(28, 196) + chr(197));
  at(con, 22, 23, chr(192) + chr(196) + chr(217));
  at(con, 22, 54, chr(192) + chr(196) + chr(217));
  at(con, 21, 55, chr(196) + chr(191));
  at(con, 21, 23, chr(218) + chr(196));
}

void drawMenuItems(console::Console& con, bool endLines) {
  con.colour(14, 4);
  for (int i = 0; i < 6; ++i) {
    // Each text is 28 characters wide and covers columns 26 to 53, just inside the sides.
    con.position(15 + i, 26);
    con.writeText(kMenuItems[i], endLines);
  }
}

void drawPaymentLogBorder(console::Console& con) {
  con.colour(14, 0);
  for (int row = 9; row <= 16; ++row) {
    at(con, row, 20, chr(186));
    at(con, row, 60, chr(186));
  }
  con.colour(14, 1);
  at(con, 8, 20, chr(201) + rep(39, 205) + chr(187));
  at(con, 17, 20, chr(200) + rep(39, 205) + chr(188));
}

}  // namespace suite
