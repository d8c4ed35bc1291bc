#pragma once
// How each code page 437 glyph is drawn: itself in a UTF-8 locale; elsewhere the locale's own
// character, curses' line-drawing set, or the nearest plain ASCII.
#include <cstdint>
#include <functional>

namespace platform::terminal {

// The letter of curses' line-drawing set nearest to a code page 437 glyph (double lines drawn
// single, every block full), or 0 when the set has nothing near.
char lineDrawingOf(std::uint8_t code);

// The nearest plain ASCII character of a code page 437 glyph.
char asciiOf(std::uint8_t code);

// What the terminal offers to draw with.
struct GlyphMeans {
  bool unicode = false;                     // a UTF-8 locale: every glyph as itself
  std::function<bool(char32_t)> localeHas;  // the locale's character set has this character
  // Curses' entry for a letter of its line-drawing set: drawn from the terminal's alternate
  // set, or a stand-in character of curses' own (0 for none).
  struct LineDrawing {
    bool alternate = false;
    unsigned standIn = 0;
  };
  std::function<LineDrawing(char)> lineDrawing;
};

// A glyph as drawn: a character, or (lineDrawing) a letter of the line-drawing set.
struct Glyph {
  char32_t ch = U' ';
  bool lineDrawing = false;
  bool operator==(const Glyph&) const = default;
};

Glyph glyphOf(std::uint8_t code, const GlyphMeans& means);

}  // namespace platform::terminal
