#pragma once
// The look of ktmain's main menu, drawn by ktmain and by kt777o's copy of it just before the
// switch back, so the screen does not change while ktmain starts.
#include "console/console.h"

namespace console {

// The single-line box with its corner loops, colour 11 on 0 (rows 13-22, columns 23-56).
void drawMenuBox(Console& con);
// The six items, colour 14 on 4 at column 26 of rows 15-20; ktmain ends each with a line end.
void drawMenuItems(Console& con, bool endLines);

}  // namespace console
