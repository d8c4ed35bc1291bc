#pragma once
// Data items in files: the writer (number text, zones, CR LF) and the item reader.
#include <string>
#include <string_view>

namespace console {

// Builds the bytes of one or more write statements. The caller hands bytes() to the file
// layer (replace or append), so a file is always written whole.
class DataWriter {
 public:
  DataWriter& number(float v);           // number text and its trailing blank
  DataWriter& number(double v);
  DataWriter& text(std::string_view s);  // the characters unchanged
  DataWriter& zone();                    // blanks to the next 14-column zone
  DataWriter& endLine();                 // CR LF: end of a statement
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t column_ = 0;  // characters since the last line end
};

// Reads items from a file's bytes. A code 26 ends the file.
class DataReader {
 public:
  explicit DataReader(std::string bytes);
  // Each throws Failure("Input past end of file") when no characters remain.
  double readDouble();
  float readFloat();
  std::string readString();
  bool atEnd() const;  // no characters remain

 private:
  std::string rawNumberItem();
  void startItem();
  void skipBlanks();
  void finishItem();
  std::string bytes_;
  std::size_t pos_ = 0;
};

}  // namespace console
