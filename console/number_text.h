#pragma once
// Number text of 32-bit and 64-bit values and the conversions from text to numbers.
#include <string>
#include <string_view>

namespace console {

// The number text: sign position (blank or "-") then digits; 7 significant digits for
// float, 16 for double; fixed or exponential (E for float, D for double). No trailing blank.
std::string numberText(float value);
std::string numberText(double value);

// Lenient conversion: the longest leading number (blanks inside ignored, E or D exponent);
// no number gives 0. Never rejects.
double textToNumber(std::string_view text);
// The same, rounded straight from the decimal text to the nearest float (no double rounding).
float textToFloat(std::string_view text);

// Strict conversion of a whole typed line for prompted entry: one number, optional sign,
// digits with at most one point, optional E/D exponent; blanks and tabs anywhere ignored;
// empty or all-blank gives 0. False when anything else is on the line or the value lies
// beyond the range of the target type.
bool parseEntryNumber(std::string_view line, double& out);
bool parseEntryNumber(std::string_view line, float& out);

}  // namespace console
