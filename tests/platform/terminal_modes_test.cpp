// The user's terminal modes across a hand-over, as hex.
#include "platform/terminal_modes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using platform::terminal::hexOf;
using platform::terminal::parseHex;
using platform::terminal::userModesAtStart;

TEST(TerminalModes, BytesGoOverAsLowercaseHexAndComeBackWhole) {
  const std::array<unsigned char, 4> bytes = {0x00, 0x7f, 0xa5, 0xff};
  EXPECT_EQ(hexOf(bytes.data(), bytes.size()), "007fa5ff");
  std::array<unsigned char, 4> back{};
  ASSERT_TRUE(parseHex("007fa5ff", back.data(), back.size()));
  EXPECT_EQ(back, bytes);
  // Reading takes either case, although hexOf writes lowercase.
  ASSERT_TRUE(parseHex("007FA5FF", back.data(), back.size()));
  EXPECT_EQ(back, bytes);
}

TEST(TerminalModes, MalformedHexIsRefused) {
  std::array<unsigned char, 2> out{};
  // Two bytes need exactly four digits: the first three texts have 0, 3 and 6, the others have
  // four characters, at least one of them no hex digit.
  for (const char* text : {"", "abc", "abcdef", "ab-d", "0g00", "ab d", "zzzz"})
    EXPECT_FALSE(parseHex(text, out.data(), out.size())) << '"' << text << '"';
}

TEST(TerminalModes, TheHandedModesWinOnlyWhenTheyReadRight) {
  termios found{}, handed{};
  // The two flag values are markers: 2 in the result means the handed modes were taken, 1 the
  // current ones, and 0 stays free for no modes at all.
  found.c_lflag = 1;
  handed.c_lflag = 2;
  const std::string text = hexOf(&handed, sizeof handed);
  struct Case {
    const char* what;
    std::optional<std::string> handed;
    std::optional<termios> current;
    int lflag;  // of the modes taken, 0 for none
  };
  // Without its first digit the text is one short of 2 * sizeof(termios), so it is refused and the
  // current modes are taken.
  const Case cases[] = {
      {"handed over", text, found, 2},
      {"handed over, stdin no terminal", text, std::nullopt, 2},
      {"malformed", text.substr(1), found, 1},
      {"empty", std::string(), found, 1},
      {"started by hand", std::nullopt, found, 1},
      {"nothing at all", std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const auto modes = userModesAtStart(c.handed, c.current);
    EXPECT_EQ(modes ? static_cast<int>(modes->c_lflag) : 0, c.lflag) << c.what;
  }
}

}  // namespace
