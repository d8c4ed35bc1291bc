/*
 * Turns curses input into the programs' key strings: keyOfCode takes function-key codes, keyOfChar
 * whole characters. An empty result means the input has no key here, and the caller's fetch then
 * consumes it silently.
 */
#include "platform/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include "console/cp437.h"
#include "console/keys.h"

namespace platform::terminal {

using namespace console;

std::optional<std::string> keyOfCode(int k) {
  // Relies on curses numbering function keys consecutively from KEY_F0; F11 and above fall through
  // to the default and are dropped.
  if (k >= KEY_F(1) && k <= KEY_F(10)) return key::fn(k - KEY_F0);
  switch (k) {
    case KEY_ENTER:
      return std::string(1, key::kEnter);
    case KEY_BACKSPACE:
      return std::string(1, key::kBackspace);
    case KEY_HOME:
    case KEY_A1:
      return key::home();
    case KEY_UP:
      return key::up();
    case KEY_PPAGE:
    case KEY_A3:
      return key::pgUp();
    case KEY_LEFT:
      return key::left();
    case KEY_RIGHT:
      return key::right();
    case KEY_END:
    case KEY_C1:
      return key::end();
    case KEY_DOWN:
      return key::down();
    case KEY_NPAGE:
    case KEY_C3:
      return key::pgDn();
    case KEY_IC:
      return key::ins();
    case KEY_DC:
      return key::del();
    default:
      return std::nullopt;
  }
}

std::optional<std::string> keyOfChar(wchar_t ch) {
  switch (ch) {
    case 3:
      return std::string(1, key::kCtrlC);
    case '\r':
    case '\n':
      return std::string(1, key::kEnter);
    // Terminals differ in which of the two the Backspace key sends, so both are taken.
    case 8:
    case 127:
      return std::string(1, key::kBackspace);
    case '\t':
      return std::string(1, '\t');
    case 27:
      return std::string(1, key::kEsc);
    default:
      break;
  }
  // Tested after the switch, which has already picked out the control characters that count as
  // keys.
  if (ch < 32) return std::nullopt;  // other control keys have no use in the programs
  const int code = unicodeToCp437(static_cast<char32_t>(ch));
  // A character with no code page 437 equivalent is dropped, not replaced.
  if (code < 0) return std::nullopt;
  return std::string(1, static_cast<char>(code));
}

}  // namespace platform::terminal
