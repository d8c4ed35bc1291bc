#pragma once
// Figures as the export writes them: money in whole cents, other numbers in plain decimal
// notation, texts of the loan files in UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/picture.h"

namespace ktexport {

using Cents = std::int64_t;

// The suite's cent rounding (floor(x x 100 + 0.5) / 100, the rounding of a posting and of the
// log report's sums) as whole cents; nullopt for a value no cent count can hold.
std::optional<Cents> centsOf(double value);

// The cents a printed picture shows for the item (its 16-digit expansion rounded to two
// decimals, halves away from zero); nullopt when the figure is too wide for any picture.
std::optional<Cents> shownCents(const console::PictureItem& item);

// "-1234.56", "0.05": a point, two decimals, no thousands separators.
std::string centsText(Cents cents);

// The shortest decimal that reads back as the same value, without an exponent: 7.375, 360,
// 0.0000000000001.
std::string plainNumber(double value);
std::string plainNumber(float value);

// ISO 8601: YYYY-MM-DD, or YYYY-MM without a day (day 0).
std::string isoDate(int year, int month, int day = 0);

// Texts of the loan files are code page 437 bytes.
std::string utf8Text(std::string_view cp437);
// The code page 437 bytes of a UTF-8 text; nullopt when it is no UTF-8 or holds a character
// the code page has not.
std::optional<std::string> cp437Text(std::string_view utf8);

}  // namespace ktexport
