#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

int32_t IntIfThen(bool condition, int32_t a, int32_t b);
int32_t IntMin(int32_t a, int32_t b);
int32_t IntMax(int32_t a, int32_t b);

// The smallest of a non-empty list; an empty one raises EAssertionFailed.
int32_t MinOfArray(const std::vector<int32_t>& values);

// low <= value <= high. The bounds take the value's type, so InRange(x, 0, 1) works for a real x too.
template <class T>
bool InRange(T value, std::common_type_t<T> low, std::common_type_t<T> high)
{
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "InRange compares numbers");
    return low <= value && value <= high;
}

// A whole number inside the 32-bit signed range.
bool IsIntegralValue(long double x);

// x minus its whole part truncated toward zero; keeps the sign of x.
long double Frac(long double x);

// The nearest whole number, halves to the even neighbour. Beyond the 64-bit range, and for a NaN,
// the result is meaningless and the floating-point invalid-operation flag is raised.
int64_t RoundHalfEven(long double x);

// Text routines; positions are 1-based, as in the texts they serve.

// The character at position i, or the character of code 0 outside the text.
char CharAt(std::string_view text, int32_t i);

// The rest of the text from position i (the whole text for i < 1, empty beyond the end).
std::string CopyFrom(std::string_view text, int32_t i);

// Position of part within the rest of the text from position i, counted from that rest; 0 when absent.
int32_t PosFrom(std::string_view part, std::string_view text, int32_t i);

// Position of the first occurrence of part, or otherwise when there is none.
int32_t PosOr(std::string_view part, std::string_view text, int32_t otherwise);

// Position of the first occurrence of part, or the text's length + 1 when there is none.
int32_t PosOrEnd(std::string_view part, std::string_view text);

// Every occurrence of oldText replaced from the left; inserted text is never searched again.
// An empty oldText leaves the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText);
