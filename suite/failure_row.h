#pragma once
// How the programs of the suite tell the user that something failed, in one place: row 24
// across the screen, bright white on red, with a beep, until a key. The row is put back as it
// was afterwards, so the screen under the message is never lost.
#include <string>
#include <string_view>

#include "console/console.h"

namespace suite {

inline constexpr int kFailureRow = 24;

// "<subject>: <failure>. <meaning>", e.g. "SMITH.LOG: Disk full. The payment was NOT posted."
std::string failureText(std::string_view subject, std::string_view failure,
                        std::string_view meaning);

// The text as the row shows it: a failure too long for the row with its meaning and the key
// to press is cut at its end with a "~".
std::string fittedFailureText(std::string_view subject, std::string_view failure,
                              std::string_view meaning);

// Shows the failure, beeps, waits for a key and restores the row.
void showFailure(console::Console& con, std::string_view subject, std::string_view failure,
                 std::string_view meaning);
// The same row for news that is no failure (yellow on blue, no beep).
void showNote(console::Console& con, std::string_view text);

}  // namespace suite
