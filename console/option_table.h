#pragma once
// A companion program's options in one table: its parser looks them up there and its usage
// text lists them from there, so the two cannot drift apart.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace console {

struct Option {
  std::string_view name;   // "--format" or "-C"
  std::string_view value;  // what it takes, as the usage names it ("FORMAT"); empty: a flag
  std::string_view help;   // its lines in the usage text, '\n' between them
  int group = 0;           // the part of the usage it is listed in, and the use it belongs to
  std::string_view alias = {};  // another spelling, never listed ("-h")
};

class OptionTable {
 public:
  // A later row of an option's name is one more line of its usage only ("--pdf DIR/").
  OptionTable(std::initializer_list<Option> rows) : rows_(rows) {}

  // The first row of that name or alias; nullptr for none.
  const Option* find(std::string_view name) const;

  // The rows of `group`, a line each: "  NAME VALUE" padded to `column`, then the help, its
  // further lines indented to the column.
  std::string listing(int group, std::size_t column) const;

 private:
  std::vector<Option> rows_;
};

// "--name=value" as its name and value; any other word as it is, without a value.
std::pair<std::string, std::optional<std::string>> splitOption(const std::string& arg);

}  // namespace console
