#pragma once
// The bodies of the fuzz targets. Each takes arbitrary bytes, drives one converter, reader or
// formatter with them and checks what must hold for every input. A broken rule throws
// Finding: under libFuzzer it escapes and is reported as a crash with the input saved; the
// seeded random-input test reports it as a failure. Any other exception escaping is a finding
// too, since the code under test may throw nothing but console::Failure.
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

struct Finding : std::logic_error {
  using std::logic_error::logic_error;
};

inline void require(bool holds, const std::string& what) {
  if (!holds) throw Finding(what);
}

// The shape of a number text: sign position, digits with at most one point, and perhaps the
// exponent letter of its width with the exponent's sign and two or three digits.
void checkNumberText(const std::string& text, char exponentLetter);

// The input is one typed line: the strict entry conversion (both widths), the lenient
// conversions, and the number text of what they gave.
void numberEntry(std::string_view bytes);

// The input is the bytes of a data file, read as a terms file, a balance file, a payment log
// and a last-file-worked file, and through the item reader in an order of reads taken from
// the bit pairs of the file's last bytes.
void dataFile(std::string_view bytes);

// First line: a picture. Each further line: one item, its first character the kind and the
// rest its value: 'f' a float and 'd' a double from number text, 'g' a float and 'b' a double
// from the raw bytes that follow (any bit pattern, NaN and infinity included), 's' a string.
void picture(std::string_view bytes);

}  // namespace fuzz
