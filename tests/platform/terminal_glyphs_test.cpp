// How a code page 437 glyph is drawn where the locale cannot show it: the line-drawing set,
// curses' stand-ins, the nearest ASCII.
#include "platform/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::terminal::asciiOf;
using platform::terminal::Glyph;
using platform::terminal::glyphOf;
using platform::terminal::GlyphMeans;
using platform::terminal::lineDrawingOf;

// The letters are the VT100 alternate character set's codes for lines and corners, such as 'q' for
// a horizontal line and 'x' for a vertical one; 0 means the set has nothing for that code.
TEST(TerminalGlyphs, BoxesAndBlocksTakeTheNearestLetterOfTheLineDrawingSet) {
  struct Case {
    int code;
    char letter;
  };
  // Double lines are drawn single; every block is full; a letter has no such glyph.
  for (const Case& c : {Case{179, 'x'}, Case{186, 'x'}, Case{196, 'q'}, Case{205, 'q'},
                        Case{201, 'l'}, Case{218, 'l'}, Case{187, 'k'}, Case{191, 'k'},
                        Case{200, 'm'}, Case{192, 'm'}, Case{188, 'j'}, Case{217, 'j'},
                        Case{185, 'u'}, Case{204, 't'}, Case{202, 'v'}, Case{203, 'w'},
                        Case{206, 'n'}, Case{219, '0'}, Case{223, '0'}, Case{176, 'h'},
                        Case{178, 'a'}, Case{24, '-'},  Case{25, '.'},  Case{26, '+'},
                        Case{27, ','},  Case{248, 'f'}, Case{156, '}'}, Case{'A', 0},
                        Case{130, 0},   Case{0, 0},     Case{255, 0}})
    EXPECT_EQ(lineDrawingOf(static_cast<std::uint8_t>(c.code)), c.letter) << c.code;
}

TEST(TerminalGlyphs, EveryCodeHasAPrintableAsciiStandIn) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int code = 0; code < 256; ++code) {
    const char ch = asciiOf(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ch >= 32 && ch < 127) << code;
  }
  struct Case {
    int code;
    char ascii;
  };
  for (const Case& c : {Case{'A', 'A'}, Case{'~', '~'}, Case{0, ' '},   Case{1, 'o'},
                        Case{31, 'v'},  Case{127, '^'}, Case{128, 'C'}, Case{130, 'e'},
                        Case{156, 'L'}, Case{175, '>'}, Case{179, '|'}, Case{205, '-'},
                        Case{201, '+'}, Case{206, '+'}, Case{219, '#'}, Case{176, '#'},
                        Case{224, 'a'}, Case{227, 'p'}, Case{254, '#'}, Case{255, ' '}})
    EXPECT_EQ(asciiOf(static_cast<std::uint8_t>(c.code)), c.ascii) << c.code;
}

// A terminal of the given means; the counts show what the fallback chain asked.
struct Means {
  bool unicode = false;
  bool localeHasAll = false;
  // Returned for whatever letter is asked: {true, 0} plays a terminal with the alternate set,
  // {false, '+'} one where curses has only a substitute.
  GlyphMeans::LineDrawing set{};
  int localeAsked = 0;

  // Both callbacks capture this, so the Means must outlive the GlyphMeans and stay where it is;
  // localeAsked is counted on this very object.
  GlyphMeans make() {
    GlyphMeans m;
    m.unicode = unicode;
    m.localeHas = [this](char32_t) {
      ++localeAsked;
      return localeHasAll;
    };
    m.lineDrawing = [this](char) { return set; };
    return m;
  }
};

TEST(TerminalGlyphs, TheFallbackChainTakesTheFirstMeansTheTerminalHas) {
  struct Case {
    const char* what;
    int code;
    Means means;
    Glyph glyph;
  };
  // Code 130 shows the chain passing over a means that is there: lineDrawingOf(130) is 0, so the
  // set is of no use and asciiOf's 'e' is taken.
  const Case cases[] = {
      {"a UTF-8 locale shows the glyph itself", 201, {.unicode = true}, {U'╔', false}},
      {"a locale with the character", 201, {.localeHasAll = true}, {U'╔', false}},
      {"the terminal's alternate set", 201, {.set = {true, 0}}, {U'l', true}},
      {"curses' own stand-in", 201, {.set = {false, '+'}}, {U'+', false}},
      {"a stand-in that is no ASCII", 201, {.set = {false, 0x250c}}, {U'+', false}},
      {"no line drawing at all", 186, {}, {U'|', false}},
      {"a letter the set does not have", 130, {.set = {true, 0}}, {U'e', false}},
      {"plain ASCII", 'A', {}, {U'A', false}},
  };
  // Each case is copied because make() is not const and its callbacks point into c.means, which
  // has to live until glyphOf returns.
  for (Case c : cases) {
    EXPECT_EQ(glyphOf(static_cast<std::uint8_t>(c.code), c.means.make()), c.glyph) << c.what;
  }
}

TEST(TerminalGlyphs, PlainAsciiAndAUtf8LocaleNeverAskTheLocale) {
  Means means;
  const GlyphMeans m = means.make();
  for (int code = 32; code < 127; ++code) glyphOf(static_cast<std::uint8_t>(code), m);
  Means utf8{.unicode = true};
  const GlyphMeans u = utf8.make();
  for (int code = 0; code < 256; ++code) glyphOf(static_cast<std::uint8_t>(code), u);
  // Zero shows that both shortcuts are settled before localeHas is called, for utf8 even on codes
  // outside ASCII.
  EXPECT_EQ(means.localeAsked, 0);
  EXPECT_EQ(utf8.localeAsked, 0);
}

}  // namespace
