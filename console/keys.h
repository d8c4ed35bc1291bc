/*
 * Builds the strings that stand for keys, so a key read can be compared with ==. The named
 * functions and fn all go through scan; the char constants are one-character keys and need
 * wrapping in a string first.
 */
#pragma once
// Key codes. A key without a character code is two characters: code 0 and the scan code.
#include <string>

namespace console::key {

// The count constructor keeps the zero byte; a literal "\0" would convert to an empty string.
inline std::string scan(int code) { return std::string(1, '\0') + char(code); }

inline constexpr char kBackspace = 8;
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kCtrlC = 3;

inline constexpr int kF1 = 59;  // F1-F10: 59-68
inline constexpr int kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77;
inline constexpr int kEnd = 79, kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;

// n counts from 1: fn(1) gives scan code 59, fn(10) gives 68.
inline std::string fn(int n) { return scan(kF1 + n - 1); }
inline std::string home() { return scan(kHome); }
inline std::string up() { return scan(kUp); }
inline std::string pgUp() { return scan(kPgUp); }
inline std::string left() { return scan(kLeft); }
inline std::string right() { return scan(kRight); }
inline std::string end() { return scan(kEnd); }
inline std::string down() { return scan(kDown); }
inline std::string pgDn() { return scan(kPgDn); }
inline std::string ins() { return scan(kIns); }
inline std::string del() { return scan(kDel); }

}  // namespace console::key
