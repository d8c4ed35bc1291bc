#pragma once
// What-If screen pieces: the results routine with its ratio lines, the grid and the frame.
#include <string>
#include <string_view>

#include "console/console.h"
#include "main/ktmain_state.h"

namespace whatif {

inline void writeAt(console::Console& con, int row, int col, std::string_view text) {
  con.position(row, col);
  con.writeText(text, false);
}

inline std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// Shows the three factors and, when all are set, the payment, the totals and the ratios.
void showResults(console::Console& con, MainState& st);
// The lines between the figures, drawn after the first result of a visit.
void drawGrid(console::Console& con);
// The double frame drawn from the second pass on.
void drawFrame(console::Console& con);

}  // namespace whatif
