#pragma once

#include <string>
#include <string_view>

// Numbers as text without the process locale: the entry evaluator's intermediate
// results (18 digits, the system's separator) and the data files (8 digits, '.').

// General format with at most significantDigits significant digits, correctly
// rounded: fixed notation for zero and for 0.0001 <= |value| < 10^significantDigits
// (after rounding), otherwise one digit, the separator and the remaining digits,
// "E" and the exponent, with a "-" only for a negative exponent. Trailing zeros and
// an unneeded separator are dropped: 0.1, 1E-5, 12345678, 1.2345679E8, -2.5.
// Infinities and NaN give "INF", "-INF" and "NAN".
std::string FormatGeneral(long double value, int significantDigits, char decimalSeparator = '.');

// Reads the whole text as an optional sign, digits with an optional separator and
// fraction digits (at least one digit or the separator: "." reads as 0), and an
// optional exponent, E or e with an optional sign and digits that may be absent
// ("5e" reads as 5). Correctly rounded; a value below the smallest subnormal reads
// as 0. False, with value untouched, for any other text (blanks, "inf", "nan",
// hex) or a magnitude beyond the largest finite value.
bool ParseDecimal(std::string_view text, long double& value, char decimalSeparator = '.');
