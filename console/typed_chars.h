#pragma once
// Typed bytes to characters in the user's locale (LC_CTYPE). A byte that cannot belong to a
// character is dropped alone: the bytes after it start afresh, so one stray byte in typed-ahead
// input never takes the keys behind it along.
#include <cwchar>
#include <optional>
#include <string>

namespace console {

class TypedChars {
 public:
  // The character this byte completes, if any.
  std::optional<wchar_t> feed(unsigned char byte);
  // Forgets a character begun (a function key came in between).
  void reset();

 private:
  std::mbstate_t state_{};
  bool partial_ = false;
};

// The bytes that came together with an Esc, when they make a CSI (ESC [ parameters final) or
// SS3 (ESC O final) sequence the terminal description did not list, a mouse report (ESC [ M
// and three bytes), a title or other OSC string (ESC ] ... BEL or ESC \) or Alt with a
// letter (ESC letter). The whole sequence is one key where the keyboard has it, else nothing:
// never an Esc followed by text.
class EscapeSequence {
 public:
  enum class Step {
    NotOne,  // this byte starts no sequence: the Esc is a key of its own
    More,    // the sequence goes on
    Done,    // complete: scanCode() says the key
    Broken,  // this byte cannot be part of it: the bytes before are dropped, this one is not
  };
  Step feed(unsigned char byte);
  // The scan code of the complete sequence, or 0 when it stands for no key (dropped).
  int scanCode() const;

 private:
  std::string bytes_;
  int reportBytes_ = -1;  // bytes of a mouse report still to come, once its "[M" is in
};

}  // namespace console
