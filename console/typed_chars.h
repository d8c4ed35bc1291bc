#pragma once
// Typed bytes to characters in the user's locale (LC_CTYPE). A byte that cannot belong to a
// character is dropped alone: the bytes after it start afresh, so one stray byte in typed-ahead
// input never takes the keys behind it along.
#include <cwchar>
#include <optional>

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

}  // namespace console
