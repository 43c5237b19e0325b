/*
 * Small numeric and text helpers that keep no state between calls. The text routines take
 * positions counted from 1 and convert them to the 0-based offsets of string_view at their edges,
 * with 0 left free to mean "not found". PosFrom, PosOr and PosOrEnd rest on FirstPos for that
 * conversion, and PosOrEnd goes through PosOr.
 */
#include "core/tables/routines.h"

#include <algorithm>
#include <cmath>

#include "core/tables/checks.h"

int32_t IntIfThen(bool condition, int32_t a, int32_t b)
{
    return condition ? a : b;
}

int32_t IntMin(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

int32_t IntMax(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

int32_t MinOfArray(const std::vector<int32_t>& values)
{
    Require(!values.empty(), "MinOfArray of an empty list");
    return *std::min_element(values.begin(), values.end());
}

bool IsIntegralValue(long double x)
{
    // Quiet comparisons: a NaN must not leave the invalid-operation flag behind for a caller
    // that watches the flags.
    return std::isgreaterequal(x, -2147483648.0L) && std::islessequal(x, 2147483647.0L) &&
           std::trunc(x) == x;
}

long double Frac(long double x)
{
    return x - std::trunc(x);
}

int64_t RoundHalfEven(long double x)
{
    // The default rounding mode rounds halves to even; the program never changes it.
    return std::llrint(x);
}

char CharAt(std::string_view text, int32_t i)
{
    // i < 1 is tested first, so the cast never sees a negative number, which would become a huge
    // offset.
    if (i < 1 || static_cast<size_t>(i) > text.size())
        return '\0';
    return text[static_cast<size_t>(i) - 1];
}

std::string CopyFrom(std::string_view text, int32_t i)
{
    const size_t start = i < 1 ? 0 : static_cast<size_t>(i) - 1;
    if (start >= text.size())
        return std::string();
    return std::string(text.substr(start));
}

static int32_t FirstPos(std::string_view part, std::string_view text)
{
    // find would report an empty part at offset 0, hence position 1; here it counts as absent.
    if (part.empty())
        return 0;
    const size_t found = text.find(part);
    return found == std::string_view::npos ? 0 : static_cast<int32_t>(found) + 1;
}

int32_t PosFrom(std::string_view part, std::string_view text, int32_t i)
{
    const size_t start = i < 1 ? 0 : static_cast<size_t>(i) - 1;
    if (start >= text.size())
        return 0;
    // "b" in "abcb" from i = 3 is sought in "cb" and gives 2, not 4.
    return FirstPos(part, text.substr(start));
}

int32_t PosOr(std::string_view part, std::string_view text, int32_t otherwise)
{
    const int32_t position = FirstPos(part, text);
    return position == 0 ? otherwise : position;
}

int32_t PosOrEnd(std::string_view part, std::string_view text)
{
    return PosOr(part, text, static_cast<int32_t>(text.size()) + 1);
}

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText)
{
    // An empty oldText would be found again at the same offset for ever.
    if (oldText.empty())
        return std::string(text);
    std::string result;
    size_t from = 0;
    for (;;) {
        const size_t found = text.find(oldText, from);
        if (found == std::string_view::npos)
            break;
        result.append(text.substr(from, found - from));
        result.append(newText);
        // The search goes on behind the match: "aaa" with "aa" replaced by "b" gives "ba".
        from = found + oldText.size();
    }
    result.append(text.substr(from));
    return result;
}
