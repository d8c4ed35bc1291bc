/*
 * Turns fields into CSV or TSV records, header first, each field made fit for the format before it
 * is joined to the others.
 */
#include "export/table.h"

namespace ktexport {
namespace {

std::string csvField(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string out = "\"";
  for (char c : field) {
    // A doubled quote does not end the field: 5" pipe becomes "5"" pipe".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string tsvField(std::string field) {
  // One blank replaces each character, so a CR LF pair leaves two.
  for (char& c : field)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return field;
}

void appendRecord(std::string& out, const std::vector<std::string>& fields, Format format) {
  // Any format other than Csv is written as TSV.
  const bool csv = format == Format::Csv;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += csv ? ',' : '\t';
    out += csv ? csvField(fields[i]) : tsvField(fields[i]);
  }
  out += csv ? "\r\n" : "\n";
}

}  // namespace

std::string recordText(const std::vector<std::string>& fields, Format format) {
  std::string out;
  appendRecord(out, fields, format);
  return out;
}

std::string tableText(const Table& table, Format format) {
  std::string out;
  appendRecord(out, table.header, format);
  for (const auto& row : table.rows) appendRecord(out, row, format);
  return out;
}

}  // namespace ktexport
