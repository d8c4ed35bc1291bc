// The option table: a name or its alias found, later rows of a name only listed, the listing
// in its column with the further lines of a help under it.
#include <gtest/gtest.h>

#include "console/option_table.h"

namespace {

TEST(OptionTable, FindsAndLists) {
  const console::OptionTable t = {
      {"--out", "FILE", "the file"},
      {"--out", "-", "standard output"},
      {"--long-option-name", "VALUE", "wider than the column\nand a second line"},
      {"--help", "", "this text", 0, "-h"},
      {"--other", "", "listed apart", 1},
  };
  ASSERT_NE(t.find("-h"), nullptr);
  EXPECT_EQ(t.find("-h")->name, "--help");
  EXPECT_EQ(t.find("--out")->value, "FILE");
  EXPECT_EQ(t.find("--nothing"), nullptr);
  EXPECT_EQ(t.listing(0, 12),
            "  --out FILE the file\n"  // a blank at least
            "  --out -   standard output\n"
            "  --long-option-name VALUE wider than the column\n"
            "            and a second line\n"
            "  --help    this text\n");
  EXPECT_EQ(t.listing(1, 12), "  --other   listed apart\n");
}

TEST(OptionTable, SplitsOnlyALongOptionAtItsFirstEquals) {
  using Split = std::pair<std::string, std::optional<std::string>>;
  EXPECT_EQ(console::splitOption("--a=b=c"), (Split{"--a", "b=c"}));
  EXPECT_EQ(console::splitOption("--a="), (Split{"--a", ""}));
  EXPECT_EQ(console::splitOption("--a"), (Split{"--a", std::nullopt}));
  EXPECT_EQ(console::splitOption("-C=x"), (Split{"-C=x", std::nullopt}));
}

}  // namespace
