#include "core/graphs/graph_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/tables/routines.h"

namespace {

// Replaces the first of the tokens found in the text, longest names first, at every place.
void ReplaceTokenFamily(std::string& text, const std::string_view (&tokens)[3],
                        const std::string_view (&replacements)[3])
{
    for (int i = 0; i < 3; ++i) {
        if (text.find(tokens[i]) != std::string::npos) {
            text = ReplaceAll(text, tokens[i], replacements[i]);
            return;
        }
    }
}

} // namespace

std::string FormatGraphNumber(long double value, int digits, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    const int digitCount = std::clamp(digits, 1, 30);
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, digitCount - 1);
    // buffer: [-]d[.ddd]e(+|-)x..., rounded to digitCount digits
    const char* cursor = buffer;
    const bool negative = *cursor == '-';
    if (negative)
        ++cursor;
    std::string mantissa;
    for (; *cursor != 'e'; ++cursor) {
        if (*cursor != '.')
            mantissa += *cursor;
    }
    ++cursor;
    const bool negativeExponent = *cursor == '-';
    ++cursor;
    int exponent = 0;
    std::from_chars(cursor, written.ptr, exponent);
    if (negativeExponent)
        exponent = -exponent;
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    std::string text = negative ? "-" : "";
    if (exponent >= -5 && exponent < digitCount) {
        if (exponent < 0) {
            text += '0';
            text += decimalSeparator;
            text.append(size_t(-exponent - 1), '0');
            text += mantissa;
        } else {
            const size_t integerDigits = size_t(exponent) + 1;
            if (mantissa.size() <= integerDigits) {
                text += mantissa;
                text.append(integerDigits - mantissa.size(), '0');
            } else {
                text.append(mantissa, 0, integerDigits);
                text += decimalSeparator;
                text.append(mantissa, integerDigits, std::string::npos);
            }
        }
        return text;
    }
    text += mantissa[0];
    if (mantissa.size() > 1) {
        text += decimalSeparator;
        text.append(mantissa, 1, std::string::npos);
    }
    text += 'E';
    text += negativeExponent ? '-' : '+';
    const int magnitude = negativeExponent ? -exponent : exponent;
    if (magnitude < 10)
        text += '0';
    text += std::to_string(magnitude);
    return text;
}

std::string PlotUnitsText(std::string_view tokens, int32_t units)
{
    std::string text(tokens);
    if (units != 1 && units != 2)
        return text;
    const bool english = units == 1;
    const std::string_view forces[3] = {"F2", "F1", "F"};
    const std::string_view lengths[3] = {"L2", "L1", "L"};
    if (english) {
        ReplaceTokenFamily(text, forces, {"tons", "kips", "lbs"});
        ReplaceTokenFamily(text, lengths, {"ft", "in", "in"});
    } else {
        ReplaceTokenFamily(text, forces, {"kN", "kN", "kN"});
        ReplaceTokenFamily(text, lengths, {"m", "mm", "m"});
    }
    return text;
}

std::string AxisCaption(const std::string& caption, const std::string& tokens, int32_t units)
{
    if (tokens.empty())
        return caption;
    return caption + " (" + PlotUnitsText(tokens, units) + ")";
}
