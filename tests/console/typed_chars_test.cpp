// Typed bytes to characters: in a UTF-8 locale a byte that cannot belong to a character is
// dropped alone and the characters after it are kept; in the C locale only ASCII counts.
#include "console/typed_chars.h"

#include <gtest/gtest.h>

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
