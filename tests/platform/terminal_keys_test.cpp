// Keys as the terminal gives them (curses key codes, typed characters) to the programs' keys.
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/keys.h"

namespace {

using namespace console;
using platform::terminal::keyOfChar;
using platform::terminal::keyOfCode;

// An empty optional means no key, which is not the same as a key that is an empty string.
const std::optional<std::string> kNone;
std::string one(char c) { return std::string(1, c); }

TEST(TerminalKeys, CursesKeyCodesBecomeScanCodes) {
  struct Case {
    int code;  // ncurses' codes, fixed by its interface (the tests do not include curses)
    std::optional<std::string> key;
  };
  // Function keys count up from F0 at 0410, so F10 is 0410 + 012 = 0422; F0 and F11 lie just
  // outside the range taken. The keypad's corners give the same keys as Home, PgUp, End and PgDn,
  // its centre none.
  const Case cases[] = {
      {0411, key::fn(1)},        {0422, key::fn(10)},       {0410, kNone} /* F0 */,
      {0423, kNone} /* F11 */,   {0527, one(key::kEnter)},  {0407, one(key::kBackspace)},
      {0406, key::home()},       {0534, key::home()} /* A1 */, {0403, key::up()},
      {0523, key::pgUp()},       {0535, key::pgUp()} /* A3 */, {0404, key::left()},
      {0405, key::right()},      {0550, key::end()},        {0537, key::end()} /* C1 */,
      {0402, key::down()},       {0522, key::pgDn()},       {0540, key::pgDn()} /* C3 */,
      {0513, key::ins()},        {0512, key::del()},        {0536, kNone} /* B2 */,
  };
  for (const Case& c : cases) EXPECT_EQ(keyOfCode(c.code), c.key) << std::oct << c.code;
}

TEST(TerminalKeys, TypedCharactersBecomeTheirCodePage437Key) {
  struct Case {
    wchar_t ch;
    std::optional<std::string> key;
  };
  // Terminals differ in sending 8 or 127 for Backspace, so both give one key, as do CR and LF for
  // Enter. Above ASCII the key is the code page 437 byte: é (U+00E9) becomes 0x82, while € has no
  // place in that page and gives none.
  const Case cases[] = {
      {3, one(key::kCtrlC)},  {L'\r', one(key::kEnter)}, {L'\n', one(key::kEnter)},
      {8, one(key::kBackspace)}, {127, one(key::kBackspace)}, {L'\t', one('\t')},
      {27, one(key::kEsc)},   {1, kNone},               {31, kNone},
      {L' ', one(' ')},       {L'a', one('a')},         {L'~', one('~')},
      {L'é', one('\x82')},    {L'£', one('\x9c')},      {L'€', kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(keyOfChar(c.ch), c.key) << static_cast<int>(c.ch);
}

}  // namespace
