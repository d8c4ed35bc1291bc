#pragma once
// The look of ktmain's main menu, drawn by ktmain and by kt777o's copy of it just before the
// switch back, so the screen does not change while ktmain starts; and the payment log's border,
// drawn by both on the way into kt777o.
#include "console/console.h"

namespace suite {

// The single-line box with its corner loops, colour 11 on 0 (rows 13-22, columns 23-56).
void drawMenuBox(console::Console& con);
// The six items, colour 14 on 4 at column 26 of rows 15-20; ktmain ends each with a line end.
void drawMenuItems(console::Console& con, bool endLines);

// The double border of the payment log's file-name box (rows 8-17, columns 20-60): sides 14 on
// 0, top and bottom 14 on 1. ktmain draws it on the way to kt777o, kt777o on each start.
void drawPaymentLogBorder(console::Console& con);

}  // namespace suite
