// Typed bytes to characters: in a UTF-8 locale a byte that cannot belong to a character is
// dropped alone and the characters after it are kept; in the C locale only ASCII counts.
#include "console/typed_chars.h"

#include <gtest/gtest.h>

#include "console/keys.h"

#include <clocale>
#include <string>

namespace {

class TypedCharsTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = std::setlocale(LC_CTYPE, nullptr); }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

  static std::wstring decode(const std::string& bytes) {
    console::TypedChars typed;
    std::wstring out;
    for (unsigned char b : bytes)
      if (const auto wc = typed.feed(b)) out += *wc;
    return out;
  }

 private:
  std::string saved_;
};

TEST_F(TypedCharsTest, InvalidBytesAreDroppedAloneInUtf8) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  struct Case {
    std::string bytes;
    std::wstring chars;
  };
  const Case cases[] = {
      {"ABC\xff" "DEF", L"ABCDEF"},             // a byte no character has
      {"A\xc3" "DE", L"ADE"},                   // a character begun, then plain ASCII
      {"\xc3\xa9t\xc3\xa9", L"\u00e9t\u00e9"},  // whole characters pass
      {"\xe2\x82" "x\xe2\x82\xac", L"x\u20ac"}, // a cut three-byte one, then a whole one
      {"\xc0\xaf" "1", L"1"},                   // an overlong form is no character
      {"\x80\x80" "2", L"2"},                   // continuation bytes without a start
      {"\xc3\xc3\xa9", L"\u00e9"},              // a new start ends the one before
      {"\xed\xa0\x80" "3", L"3"},               // a surrogate is no character
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.chars) << c.bytes;
}

TEST_F(TypedCharsTest, OnlyAsciiInTheCLocale) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_EQ(decode("ab\xc3\xa9" "cd\xff"), L"abcd");
}

}  // namespace

// What follows an Esc in one burst: a sequence the terminal description lacks is one key or
// nothing, never an Esc and text; anything else leaves the Esc a key of its own.
TEST(EscapeSequenceTest, SequencesAreOneKeyOrNothing) {
  using Step = console::EscapeSequence::Step;
  struct Case {
    std::string after;  // the bytes after the Esc
    Step last;          // the step of the last byte
    std::size_t used;   // bytes taken into the sequence
    int scan;           // when Done
  };
  const Case cases[] = {
      {"[1~", Step::Done, 3, console::key::kHome},
      {"[4~", Step::Done, 3, console::key::kEnd},
      {"[3~", Step::Done, 3, console::key::kDel},
      {"[2~", Step::Done, 3, console::key::kIns},
      {"[5~", Step::Done, 3, console::key::kPgUp},
      {"[6~", Step::Done, 3, console::key::kPgDn},
      {"[15~", Step::Done, 4, console::key::kF1 + 4},
      {"OD", Step::Done, 2, console::key::kLeft},
      {"[200~", Step::Done, 5, 0},  // paste start: dropped whole
      {"[1;5A", Step::Done, 5, 0},  // with a modifier: no such key here
      {"Ox", Step::Done, 2, 0},
      {"[I", Step::Done, 2, 0},  // focus in and out
      {"[O", Step::Done, 2, 0},
      {"[<0;10;10M", Step::Done, 10, 0},  // mouse reports, the button's bytes and all
      {"[<64;120;3m", Step::Done, 11, 0},
      {"[M !!", Step::Done, 5, 0},
      {"[M\x1b\x7f\xff", Step::Done, 5, 0},
      {"]0;title\x07", Step::Done, 9, 0},  // titles and other strings, to either end
      {"]2;a [b] \xc3\xa9\x1b\\", Step::Done, 13, 0},
      {"]0;t\x1bx", Step::Broken, 5, 0},
      {"x", Step::Done, 1, 0},  // Alt with a letter: nothing
      {"Q", Step::Done, 1, 0},
      {"1", Step::NotOne, 0, 0},  // Esc, then the digit
      {" ", Step::NotOne, 0, 0},
      {"\x1b", Step::NotOne, 0, 0},
      {"\xe9", Step::NotOne, 0, 0},
      {"[1\r", Step::Broken, 2, 0},  // Enter is no part of it and stays a key
      {"O\x7f", Step::Broken, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    console::EscapeSequence seq;
    Step step = Step::More;
    std::size_t fed = 0;
    for (unsigned char b : c.after) {
      step = seq.feed(b);
      if (step != Step::More) break;
      ++fed;
    }
    EXPECT_EQ(step, c.last);
    EXPECT_EQ(fed + (step == Step::Done ? 1 : 0), c.used);
    if (step == Step::Done) {
      EXPECT_EQ(seq.scanCode(), c.scan);
    }
  }
}
