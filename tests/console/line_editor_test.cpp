// The line typed at a prompt: what each editing key does to the text and the position.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"

namespace {

using console::LineEditor;
using Edit = LineEditor::Edit;
namespace key = console::key;

// Keys are passed to press as strings, so these single character codes are wrapped into strings of
// length one.
const std::string kBack(1, key::kBackspace), kEsc(1, key::kEsc);

// An expected edit gives its kind, the position where the text changed and how many characters
// were taken away there. With "abc" and the position at 2, backspace removes the b at 1: {Changed,
// 1, 1}. Typing removes nothing, so its count is 0, and {} stands for a key that did nothing.
TEST(LineEditor, EditingKeysChangeTheTextAndThePosition) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::string text;
    std::size_t cursor;
    Edit last;  // what the last key did
  };
  const Edit moved{Edit::Moved};
  const Case cases[] = {
      {"typing appends", {"a", "b"}, "ab", 2, {Edit::Changed, 1, 0}},
      {"typing inserts at the position", {"a", "c", key::left(), "b"}, "abc", 2,
       {Edit::Changed, 1, 0}},
      {"backspace takes the character before", {"a", "b", "c", key::left(), kBack}, "ac", 1,
       {Edit::Changed, 1, 1}},
      {"backspace at the start does nothing", {"a", key::home(), kBack}, "a", 0, {}},
      {"del takes the character at the position", {"a", "b", key::home(), key::del()}, "b", 0,
       {Edit::Changed, 0, 1}},
      {"del at the end does nothing", {"a", key::del()}, "a", 1, {}},
      {"esc clears and blanks what was there", {"a", "b", "c", key::left(), kEsc}, "", 0,
       {Edit::Changed, 0, 3}},
      {"left stops at the start, still a move", {"a", key::left(), key::left()}, "a", 0, moved},
      {"right stops at the end, still a move", {"a", key::right()}, "a", 1, moved},
      {"home and end", {"a", "b", key::home(), key::right(), key::end()}, "ab", 2, moved},
      {"other keys do nothing", {"a", key::fn(1), key::up(), std::string(1, '\x7f'),
        std::string(1, '\xff'), std::string(1, '\x01'), key::ins()}, "a", 1, {}},
      {"a code page 437 letter is typed", {std::string(1, '\x82')}, "\x82", 1,
       {Edit::Changed, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty line, and 255 is far more than any case types, so the limit
    // plays no part here.
    LineEditor line(255);
    Edit last;
    // Only the result of the final key is kept; the earlier keys just set up the text and the
    // position.
    for (const std::string& k : c.keys) last = line.press(k);
    EXPECT_EQ(line.text(), c.text) << c.what;
    EXPECT_EQ(line.cursor(), c.cursor) << c.what;
    EXPECT_EQ(last, c.last) << c.what;
  }
}

TEST(LineEditor, ALineAtItsLongestTakesNoMoreCharacters) {
  LineEditor line(3);
  for (const char* k : {"a", "b", "c"}) line.press(k);
  EXPECT_EQ(line.press("d"), Edit{});
  line.press(key::home());
  // A full line refuses a character at its start as well: inserting never pushes the last
  // character out.
  EXPECT_EQ(line.press("d"), Edit{});
  EXPECT_EQ(line.text(), "abc");
  line.press(kBack);  // at the start: nothing
  line.press(key::del());
  // Del left "bc", so there is room for one more, and the x goes in at 0. The parentheses keep the
  // commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(line.press("x"), (Edit{Edit::Changed, 0, 0}));
  EXPECT_EQ(line.text(), "xbc");
}

}  // namespace
