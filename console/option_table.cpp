/*
 * Looks up options in a table, lays out their help text and splits typed arguments. splitOption
 * separates a name from its value; find matches a name or alias exactly, so it needs the part
 * before "=".
 */
#include "console/option_table.h"

#include <algorithm>

namespace console {

const Option* OptionTable::find(std::string_view name) const {
  for (const Option& o : rows_)
    if (o.name == name || (!o.alias.empty() && o.alias == name)) return &o;
  return nullptr;
}

std::string OptionTable::listing(int group, std::size_t column) const {
  std::string text;
  for (const Option& o : rows_) {
    if (o.group != group) continue;
    std::string label = "  " + std::string(o.name);
    if (!o.value.empty()) label += " " + std::string(o.value);
    // A label reaching the column still gets one blank before its help.
    label.resize(std::max(column, label.size() + 1), ' ');
    text += label;
    for (std::size_t at = 0;;) {
      const std::size_t end = o.help.find('\n', at);
      // On the last line end is npos, and substr stops at the text's end.
      text += std::string(o.help.substr(at, end - at)) + "\n";
      if (end == std::string_view::npos) break;
      text += std::string(column, ' ');
      at = end + 1;
    }
  }
  return text;
}

std::pair<std::string, std::optional<std::string>> splitOption(const std::string& arg) {
  const std::size_t eq = arg.find('=');
  if (arg.rfind("--", 0) != 0 || eq == std::string::npos) return {arg, std::nullopt};
  // Splits at the first "=": "--a=b=c" gives "--a" and "b=c"; "--a=" gives an empty value, not
  // nullopt.
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

}  // namespace console
