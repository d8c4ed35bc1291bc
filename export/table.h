#pragma once
// The table writers. CSV as RFC 4180 has it: a header row, fields separated by commas, a field
// in double quotes (its quotes doubled) when it holds a comma, a quote or a line end, every
// record ended by CR LF. TSV: tab-separated, LF line ends; a tab or line end inside a text
// becomes a blank, since the format has no quoting.
#include <string>
#include <vector>

#include "export/format.h"

namespace ktexport {

struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // each as wide as the header
};

// Format::Csv or Format::Tsv.
std::string tableText(const Table& table, Format format);
// One record of a table, its line end included.
std::string recordText(const std::vector<std::string>& fields, Format format);

}  // namespace ktexport
