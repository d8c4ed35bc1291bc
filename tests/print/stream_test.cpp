// The printer stream read into pages: the head (CR, LF, tab, overprint, the full line), the
// paper (form feed, the page filling up, skip-over-perforation), escape sequences taken out,
// code page 437 as Unicode, and input no printer was meant to get.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "print/stream.h"
#include "tests/print/print_tools.h"

namespace {

using namespace std::string_literals;
using Pages = std::vector<std::vector<std::string>>;

Pages pagesOf(std::string_view stream) {
  Pages out;
  for (const print::Page& p : print::paginate(stream)) out.push_back(print_test::lines(p));
  return out;
}

// n lines "1" to "n", each ended by CR LF.
std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += std::to_string(i) + "\r\n";
  return s;
}
std::vector<std::string> numbers(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
  return out;
}

struct Case {
  const char* what;
  std::string stream;
  Pages pages;
};

TEST(Stream, TheHeadAndThePaper) {
  const Case cases[] = {
      {"a line", "AB\r\n", {{"AB"}}},
      {"a last line without its end", "AB\r\nCD", {{"AB", "CD"}}},
      {"blank lines between", "A\r\n\r\n\r\nB\r\n", {{"A", "", "", "B"}}},
      {"LF alone starts the next line at the margin", "AB\nCD", {{"AB", "CD"}}},
      {"CR and overprint: a later character replaces, a blank keeps", "ABC\r  X\r\n", {{"ABX"}}},
      {"CR then blanks erase nothing", "ABC\r   \r\n", {{"ABC"}}},
      {"tab to the next eighth column", "A\tB\t\tC", {{"A       B               C"}}},
      {"trailing blanks go", "A   \r\n   \r\n", {{"A"}}},
      {"form feed: a new page at its column 1", "AB\fCD", {{"AB"}, {"CD"}}},
      {"a form feed at the start ejects nothing", "\fA", {{"A"}}},
      {"a form feed on an empty page ejects it", "\f\fA", {{}, {"A"}}},
      {"a blank page between stays", "A\f\fB", {{"A"}, {}, {"B"}}},
      {"sheets after the last character stay in the printer", "A\f\r\n\f\r\n", {{"A"}}},
      {"a line of 85 goes on on the next line", std::string(85, 'x') + "\r\n",
       {{std::string(80, 'x'), "xxxxx"}}},
      {"blanks past column 80 alone start no line", std::string(80, 'x') + "     \r\ny",
       {{std::string(80, 'x'), "y"}}},
      {"a character after blanks past column 80 keeps its column on the next line",
       std::string(80, 'x') + "   y", {{std::string(80, 'x'), "   y"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(pagesOf(c.stream), c.pages) << c.what;
}

TEST(Stream, PagesFillUpToTheirBottomMargin) {
  // Without skip-over-perforation a page takes all 66 lines, like continuous paper.
  EXPECT_EQ(pagesOf(numberedLines(70)), (Pages{numbers(1, 66), numbers(67, 70)}));
  // ESC "N" n: the parameter is the byte itself. The schedules send ESC "N" CR, a margin of
  // 13 lines whose CR is taken by the command: 53 lines a page, the first one empty.
  std::vector<std::string> first = {""};
  for (const std::string& n : numbers(1, 52)) first.push_back(n);
  EXPECT_EQ(pagesOf("\x1bN\r\n" + numberedLines(60)), (Pages{first, numbers(53, 60)}));
  EXPECT_EQ(pagesOf("\x1bN\x03" + numberedLines(70)), (Pages{numbers(1, 63), numbers(64, 70)}));
  // A margin set below the current line ends the page at the next line feed.
  EXPECT_EQ(pagesOf(numberedLines(20) + "\x1bN6\r\nA"), (Pages{numbers(1, 20), {"A"}}));
  // ESC "O" and ESC "@" cancel it; a margin out of range changes nothing.
  EXPECT_EQ(pagesOf("\x1bN\x03\x1bO" + numberedLines(70)), (Pages{numbers(1, 66), numbers(67, 70)}));
  EXPECT_EQ(pagesOf("\x1bN\x03\x1b@" + numberedLines(70)), (Pages{numbers(1, 66), numbers(67, 70)}));
  for (char n : {'\0', '\x42', '\x7f', '\xff'})
    EXPECT_EQ(pagesOf("\x1bN\x03\x1bN" + std::string(1, n) + numberedLines(70)),
              (Pages{numbers(1, 63), numbers(64, 70)}))
        << int(static_cast<unsigned char>(n));
}

TEST(Stream, AFormFeedAfterAFullPageEjectsNoBlankSheet) {
  // The schedule's end: ESC "N6" (a margin of 54 lines), CR LF, form feed. The line feed has
  // already taken the paper to a new sheet, and the form feed adds none.
  EXPECT_EQ(pagesOf(numberedLines(30) + "\x1bN6\r\n\f\r\nB"), (Pages{numbers(1, 30), {"", "B"}}));
  EXPECT_EQ(pagesOf(numberedLines(66) + "\fB"), (Pages{numbers(1, 66), {"B"}}));
  // A line feed after the run-on, and the form feed ejects that page.
  EXPECT_EQ(pagesOf(numberedLines(66) + "\r\n\fB"), (Pages{numbers(1, 66), {}, {"B"}}));
}

TEST(Stream, EscapeSequencesAreTakenOut) {
  const Case cases[] = {
      {"ESC N and its parameter", "A\x1bNxB", {{"AB"}}},
      {"a command of one parameter", "A\x1bW1B", {{"AB"}}},
      {"a command without parameters", "A\x1b" "EB", {{"AB"}}},
      {"ESC C n: page length in lines", "A\x1b" "C\x42" "B", {{"AB"}}},
      {"ESC C 0 n: page length in inches", "A\x1b" "C\x00\x0b" "B"s, {{"AB"}}},
      {"an unknown command: the ESC and its letter", "A\x1byBC", {{"ABC"}}},
      {"ESC ESC", "A\x1b\x1b" "BC", {{"ABC"}}},
      {"cut off after ESC", "AB\x1b", {{"AB"}}},
      {"cut off before the parameter", "AB\x1bN", {{"AB"}}},
      {"cut off inside ESC C 0 n", "AB\x1b" "C\x00"s, {{"AB"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(pagesOf(c.stream), c.pages) << c.what;
}

TEST(Stream, CodePage437AsUnicodeAndControlCodesDropped) {
  EXPECT_EQ(pagesOf("\xc9\xcd\xbb\r\n\xba\xdb\xba\r\n\xc8\xcd\xbc"), (Pages{{"╔═╗", "║█║", "╚═╝"}}));
  EXPECT_EQ(pagesOf("B\x81rgerbank \x9b\xe1\xf8"), (Pages{{"Bürgerbank ¢ß°"}}));
  // Codes 0-31 other than the printer's own, and 127, print nothing; 255 is a blank.
  EXPECT_EQ(pagesOf("A\x01\x07\x08\x0b\x0e\x1a\x7f" "B\xff\xff" "C\xff"), (Pages{{"AB  C"}}));
  std::string all;
  for (int b = 32; b < 256; ++b)
    if (b != 127) all += static_cast<char>(b);
  const Pages pages = pagesOf(all);
  ASSERT_EQ(pages.size(), 1u);
  std::string expected;
  for (int b = 32; b < 256; ++b)
    if (b != 127) expected += console::cp437ToUtf8(static_cast<std::uint8_t>(b));
  expected.erase(expected.find_last_not_of(' ') + 1);
  std::string joined;  // the 223 characters wrap onto three lines of 80
  for (const std::string& l : pages[0]) joined += l;
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(pages[0].size(), 3u);
}

TEST(Stream, NothingToPrintGivesNoPages) {
  for (const std::string& s :
       {std::string(), std::string("\r\n\r\n"), std::string("\x1bN\r\n\f\r\n"), std::string("   \t\f\f"),
        std::string("\x1b"), std::string("\x01\x02\x7f")})
    EXPECT_TRUE(print::paginate(s).empty()) << s.size();
}

// Whatever comes in: every page within 66 lines of 80 columns, and no crash.
void expectSheets(const std::vector<print::Page>& pages) {
  for (const print::Page& p : pages) {
    ASSERT_LE(p.lines.size(), 66u);
    for (const std::u32string& l : p.lines) ASSERT_LE(l.size(), 80u);
  }
}

TEST(Stream, AnyBytesGiveSheets) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  expectSheets(print::paginate(every));
  for (int b = 0; b < 256; ++b) {
    const std::string afterEsc = std::string("\x1b") + static_cast<char>(b);
    expectSheets(print::paginate(afterEsc));
    expectSheets(print::paginate(afterEsc + "AB\r\n"));
  }
  std::mt19937 random(1994);
  for (int round = 0; round < 200; ++round) {
    std::string s(static_cast<std::size_t>(random() % 5000), '\0');
    for (char& c : s) {
      const unsigned r = random() % 16;  // the printer's own codes often, so that pages break
      c = r == 0 ? '\x1b' : r == 1 ? '\n' : r == 2 ? '\f' : r == 3 ? '\r' : static_cast<char>(random());
    }
    expectSheets(print::paginate(s));
  }
  // Far too many blanks before a character: bounded, and the page count with it.
  const auto pages = print::paginate(std::string(3'000'000, ' ') + "x");
  expectSheets(pages);
  EXPECT_LT(pages.size(), 300u);
}

// The stream in pieces, cut anywhere (also inside an escape sequence), lays out as it does
// whole; each page is handed on once the paper has moved past it, blank ones only with the
// next page printed on.
TEST(Stream, PiecesLayOutAsTheWholeAndPagesComeAsTheyFinish) {
  const std::string stream = "\x1bN\x06" + numberedLines(70) + "\x0c\x0c" + "AB\x1b" "C\x00\x0b" "CD\r\n"s +
                             "\x1b" "C\x20" "EF\x1b@\x1b" "Q\x50\x0c" "G";
  const Pages whole = pagesOf(stream);
  ASSERT_EQ(whole.size(), 5u);
  EXPECT_EQ(whole[3], (std::vector<std::string>{"ABCD", "EF"}));
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    Pages pieces;
    print::Paginator paginator([&](const print::Page& p) { pieces.push_back(print_test::lines(p)); });
    paginator.feed(std::string_view(stream).substr(0, cut));
    paginator.feed(std::string_view(stream).substr(cut));
    paginator.finish();
    EXPECT_EQ(pieces, whole) << "cut at " << cut;
  }
  Pages byteByByte;
  print::Paginator paginator([&](const print::Page& p) { byteByByte.push_back(print_test::lines(p)); });
  for (char c : stream) paginator.feed(std::string_view(&c, 1));
  paginator.finish();
  EXPECT_EQ(byteByByte, whole);

  std::size_t handed = 0;
  print::Paginator live([&](const print::Page&) { ++handed; });
  live.feed("x\x0c");
  EXPECT_EQ(handed, 1u);  // past its form feed
  live.feed(numberedLines(66));
  EXPECT_EQ(handed, 2u);  // past its last line
  live.feed("\x0c\x0c\x0c\x0c");  // the first one on the page just begun ejects nothing
  EXPECT_EQ(handed, 2u);  // blank sheets wait for a page printed after them
  live.feed("y");
  live.finish();
  EXPECT_EQ(handed, 6u);
}

}  // namespace
