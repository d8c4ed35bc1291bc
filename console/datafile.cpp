#include "console/datafile.h"

#include <utility>

#include "console/failure.h"
#include "console/number_text.h"

namespace console {

namespace {

constexpr std::size_t kZoneWidth = 14;
constexpr char kEndOfFile = 26;

// Blanks the reader skips and trims. A tab counts as a blank, as it does for typed entries,
// so a file touched by hand in an editor reads as intended; the writer never makes one.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A line ends at CR; a lone LF ends one too, for files saved by an editor with Unix line ends.
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// ---- writer ----

DataWriter& DataWriter::number(float v) { return text(numberText(v) + " "); }

DataWriter& DataWriter::number(double v) { return text(numberText(v) + " "); }

DataWriter& DataWriter::text(std::string_view s) {
  bytes_.append(s);
  // A line end inside the text starts the zone count again, as it does on a line.
  const std::size_t lastEnd = s.find_last_of("\r\n");
  if (lastEnd == std::string_view::npos)
    column_ += s.size();
  else
    column_ = s.size() - lastEnd - 1;
  return *this;
}

// Moves to the start of the next zone strictly after the current column: from a zone start
// itself (the line start included) that is a whole zone further, as the comma of a print
// statement does. A data line is never wrapped, so the zones go on past column 80.
DataWriter& DataWriter::zone() {
  const std::size_t next = (column_ / kZoneWidth + 1) * kZoneWidth;
  bytes_.append(next - column_, ' ');
  column_ = next;
  return *this;
}

DataWriter& DataWriter::endLine() {
  bytes_ += "\r\n";
  column_ = 0;
  return *this;
}

// ---- reader ----

DataReader::DataReader(std::string bytes) : bytes_(std::move(bytes)) {
  // Code 26 marks the end of a text file; what follows it is not part of the data.
  const std::size_t eof = bytes_.find(kEndOfFile);
  if (eof != std::string::npos) bytes_.resize(eof);
}

bool DataReader::atEnd() const { return pos_ >= bytes_.size(); }

void DataReader::skipBlanks() {
  while (pos_ < bytes_.size() && isBlank(bytes_[pos_])) ++pos_;
}

// Skips the blanks before an item; the item must start there. Blanks alone at the end of the
// file are no item: reading them would hand back a 0 or an empty text the file never held.
void DataReader::startItem() {
  skipBlanks();
  if (atEnd()) throw Failure(failure::kPastEnd);
}

std::string DataReader::rawNumberItem() {
  startItem();
  const std::size_t start = pos_;
  while (pos_ < bytes_.size()) {
    const char c = bytes_[pos_];
    if (isBlank(c) || c == ',' || isLineEnd(c)) break;
    ++pos_;
  }
  std::string raw = bytes_.substr(start, pos_ - start);
  finishItem();
  return raw;
}

double DataReader::readDouble() { return textToNumber(rawNumberItem()); }

// Straight from the text to float: going through double first could round twice.
float DataReader::readFloat() { return textToFloat(rawNumberItem()); }

std::string DataReader::readString() {
  startItem();
  std::string item;
  if (bytes_[pos_] == '"') {
    // Quoted: everything up to the closing quote, commas and line ends included.
    const std::size_t start = pos_ + 1;
    const std::size_t close = bytes_.find('"', start);
    const std::size_t end = close == std::string::npos ? bytes_.size() : close;
    item = bytes_.substr(start, end - start);
    pos_ = close == std::string::npos ? end : close + 1;
  } else {
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_])) ++pos_;
    std::size_t end = pos_;
    while (end > start && isBlank(bytes_[end - 1])) --end;
    item = bytes_.substr(start, end - start);
  }
  finishItem();
  return item;
}

// After an item: blanks, then one comma or one line end (CR with its LF, or a lone LF).
// Anything else starts the next item.
void DataReader::finishItem() {
  skipBlanks();
  if (pos_ >= bytes_.size()) return;
  const char c = bytes_[pos_];
  if (c == ',' || c == '\n') {
    ++pos_;
  } else if (c == '\r') {
    ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }
}

}  // namespace console
