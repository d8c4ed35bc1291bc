#pragma once
// The line typed at a prompt: its text and the editing position, and what each editing key
// does to them. The console echoes the result on the screen.
#include <cstddef>
#include <string>

namespace console {

class LineEditor {
 public:
  // What a key did: nothing (ignored), moved the editing position, or changed the text from
  // `from` on, leaving `blank` cells past its new end to clear.
  struct Edit {
    enum Kind { None, Moved, Changed };
    Kind kind = None;
    std::size_t from = 0, blank = 0;
    bool operator==(const Edit&) const = default;
  };

  explicit LineEditor(std::size_t longest) : longest_(longest) {}

  // An editing key (a typed character, Backspace, Del, Esc, the cursor keys); others do
  // nothing. Enter ends the line and is the caller's.
  Edit press(const std::string& key);

  Edit insert(char c);  // nothing once the line is at its longest
  Edit backspace();     // nothing at the start
  Edit deleteAt();      // the character at the editing position; nothing at the end
  Edit clear();
  // The moves count as moves even where the position stays.
  Edit left();
  Edit right();
  Edit home();
  Edit end();

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return at_; }

 private:
  std::size_t longest_;
  std::string text_;
  std::size_t at_ = 0;
};

}  // namespace console
