#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts that the graph window writes: numbers of tick labels and the cursor read-out, and the
// unit texts of the axis captions.

// The shortest text with at most `digits` significant digits: fixed notation for 0 and for
// magnitudes of at least 0.00001 with no more than `digits` digits before the separator, else
// scientific with "E", a sign and at least two exponent digits. With 4 digits: 0.25, 1500,
// 1.2E+04, -1E-06.
std::string FormatGraphNumber(long double value, int digits, char decimalSeparator);

// The unit tokens of an axis turned into text: in English and SI units the force tokens first
// (every F2, else every F1, else every F), then the length tokens (L2, else L1, else L); the
// other unit system shows the tokens themselves. "F/L2^2" gives lbs/ft^2 in English units.
std::string PlotUnitsText(std::string_view tokens, int32_t units);

// The caption alone when there are no unit tokens, else the caption and the unit text in
// parentheses: Deflection (m).
std::string AxisCaption(const std::string& caption, const std::string& tokens, int32_t units);
