/*
 * Chooses how a code page 437 code is drawn, trying the character itself first, then a
 * line-drawing letter, then plain ASCII. glyphOf makes the choice by asking the callbacks in
 * GlyphMeans. asciiOf reuses the letter classes of lineDrawingOf for codes outside its own tables,
 * so a change there can also alter the ASCII fallback.
 */
#include "platform/terminal_glyphs.h"

#include "console/cp437.h"

namespace platform::terminal {

// The full block's letter is the character '0', which is nonzero and so distinct from the 0 that
// means no letter.
char lineDrawingOf(std::uint8_t code) {
  switch (code) {
    case 179: case 186: return 'x';
    case 196: case 205: return 'q';
    case 180: case 181: case 182: case 185: return 'u';
    case 195: case 198: case 199: case 204: return 't';
    case 193: case 202: case 207: case 208: return 'v';
    case 194: case 203: case 209: case 210: return 'w';
    case 197: case 206: case 215: case 216: return 'n';
    case 183: case 184: case 187: case 191: return 'k';
    case 192: case 200: case 211: case 212: return 'm';
    case 188: case 189: case 190: case 217: return 'j';
    case 201: case 213: case 214: case 218: return 'l';
    case 219: case 220: case 221: case 222: case 223: return '0';
    case 176: return 'h';
    case 177: case 178: return 'a';
    case 24: case 30: return '-';
    case 25: case 31: return '.';
    case 16: case 26: return '+';
    case 17: case 27: return ',';
    case 4: return '`';
    case 7: case 249: case 250: case 254: return '~';
    case 248: return 'f';
    case 241: return 'g';
    case 243: return 'y';
    case 242: return 'z';
    case 227: return '{';
    case 156: return '}';
    default: return 0;
  }
}

char asciiOf(std::uint8_t code) {
  static constexpr char kControls[] = "oo****o#o#mfdd*><|!PS-|^v><L-^v";  // 1-31
  static constexpr char kLetters[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--?" "?!<>";  // 128-175
  static constexpr char kSigns[] = "aBGpSsutFOOd8fen=+><()/~o..vn2#";  // 224-254
  static_assert(sizeof kControls == 32 && sizeof kLetters == 49 && sizeof kSigns == 32);
  if (code >= 32 && code < 127) return static_cast<char>(code);
  if (code >= 1 && code < 32) return kControls[code - 1];
  if (code == 127) return '^';
  if (code >= 128 && code < 176) return kLetters[code - 128];
  if (code >= 224 && code < 255) return kSigns[code - 224];
  // Reached after the tables, so arrow 24 has already become '^' here instead of '+' by way of its
  // letter '-'.
  switch (lineDrawingOf(code)) {
    case 'x': return '|';
    case 'q': return '-';
    case '0': case 'a': case 'h': return '#';
    case 0: return ' ';
    default: return '+';
  }
}

Glyph glyphOf(std::uint8_t code, const GlyphMeans& means) {
  const char32_t u = console::cp437ToUnicode(code);
  if (means.unicode || u < 127 || means.localeHas(u)) return {u, false};
  if (const char name = lineDrawingOf(code)) {
    const GlyphMeans::LineDrawing set = means.lineDrawing(name);
    if (set.alternate) return {static_cast<char32_t>(name), true};
    if (set.standIn >= 32 && set.standIn < 127) return {set.standIn, false};  // curses' own
  }
  return {static_cast<char32_t>(asciiOf(code)), false};
}

}  // namespace platform::terminal
