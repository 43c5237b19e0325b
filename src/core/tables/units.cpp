/*
 * Turns unit labels such as "F/L2^3" into display text and into conversion factors between English
 * and SI units. The names, factors and texts sit in parallel tables indexed by TUnitToken, so the
 * order of the enumeration and of the tables must change together. For display, the tokens are
 * replaced one after another across the whole label. For conversion, the label is split at its
 * first slash, TermFactor parses each side, and their quotient or its inverse becomes the factor.
 */
#include "core/tables/units.h"

#include <limits>

#include "core/tables/routines.h"

// The factors need the 64-bit mantissa of the x87 extended real.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the 80-bit real");

namespace {

constexpr std::string_view tokenNames[UnitTokenCount] = {
    "F", "F1", "F2", "L", "L1", "L2", "F4", "F5", "L3", "F6",
};

constexpr long double tokenFactors[UnitTokenCount] = {
    224.8089237L,   // lbs in a kN
    0.2248089237L,  // kips in a kN
    0.1124044745L,  // tons in a kN
    39.37007874L,   // in in a m
    0.03937007874L, // in in a mm
    3.280839895L,   // ft in a m
    5.7101483L,     // lb-sec2/in in a Mg
    1.0L,           // sec
    1.0L,           // rad
    68.364249L,     // slugs in a Mg
};

// Entry (system - 1) * 10 + token index.
constexpr std::string_view tokenTexts[3 * UnitTokenCount] = {
    "lbs", "kips", "tons", "in", "in", "ft", "lb-sec2/in", "sec", "rad", "slug",
    "kN",  "kN",   "kN",   "m",  "mm", "m",  "Mg",         "sec", "rad", "Mg",
    "F",   "F",    "F",    "L",  "L",  "L",  "M",          "T",   "L",   "F",
};

// Each two-character token goes before the one-character token it begins with.
constexpr TUnitToken replaceOrder[UnitTokenCount] = {
    TUnitToken::F2, TUnitToken::F1, TUnitToken::F4, TUnitToken::F5, TUnitToken::F6,
    TUnitToken::F,  TUnitToken::L3, TUnitToken::L2, TUnitToken::L1, TUnitToken::L,
};

// The enumerator's value is the position in all the tables, so inserting a token in the middle
// shifts every later entry.
int TokenIndex(TUnitToken token)
{
    return static_cast<int>(token);
}

// Exponents are a single digit. A '\0' is reported as empty quotes, which keeps a NUL character
// out of the message.
int ExponentDigit(char digit)
{
    if (digit < '0' || digit > '9') {
        const std::string shown = digit == '\0' ? std::string() : std::string(1, digit);
        throw EUnitLabelError("'" + shown + "' is not a valid integer value");
    }
    return digit - '0';
}

// Exponent 0 gives 1, so a part that is absent from a side leaves the product unchanged.
long double Power(long double base, int exponent)
{
    long double result = 1.0L;
    for (int i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

// A '\0' matches nothing, so TermFactor handles it like any other character that is not a token
// digit.
bool OneOf(char character, std::string_view characters)
{
    return character != '\0' && characters.find(character) != std::string_view::npos;
}

} // namespace

std::string_view UnitTokenName(TUnitToken token)
{
    return tokenNames[TokenIndex(token)];
}

long double UnitTokenFactor(TUnitToken token)
{
    return tokenFactors[TokenIndex(token)];
}

std::string_view UnitTokenText(TUnitToken token, TUnitSystem system)
{
    // Clamping keeps the index inside the 30 entries: system 7 becomes 3, and F2 then reads entry
    // (3 - 1) * 10 + 2 = 22.
    const TUnitSystem clamped = system < usEnglish ? usEnglish : system > usOther ? usOther : system;
    return tokenTexts[(clamped - 1) * UnitTokenCount + TokenIndex(token)];
}

std::string UnitLabelText(std::string_view label, TUnitSystem system)
{
    std::string text(label);
    // Each pass works on the result of the previous one. In English units "F/L2^3" becomes
    // "lbs/L2^3" and then "lbs/ft^3"; replacing L before L2 would leave a stray 2 behind.
    for (TUnitToken token : replaceOrder)
        text = ReplaceAll(text, UnitTokenName(token), UnitTokenText(token, system));
    return text;
}

// Consumes the force part from the front of a copy, then reads the length part from what remains.
// "F1-L2" gives 0.2248089237 * 3.280839895, about 0.7376.
long double TermFactor(std::string_view side)
{
    std::string rest(side);

    long double force = 1.0L;
    int forceExponent = 0;
    if (CharAt(rest, 1) == 'F') {
        // A bare "F" is widened to "F0", so the exponent digit stands at position 4 for every
        // token: "F^2" becomes "F0^2".
        if (!OneOf(CharAt(rest, 2), "012456"))
            rest.insert(1, "0");
        switch (CharAt(rest, 2)) {
        case '0': force = UnitTokenFactor(TUnitToken::F); break;
        case '1': force = UnitTokenFactor(TUnitToken::F1); break;
        case '4': force = UnitTokenFactor(TUnitToken::F4); break;
        case '5': force = UnitTokenFactor(TUnitToken::F5); break;
        case '6': force = UnitTokenFactor(TUnitToken::F6); break;
        default: force = UnitTokenFactor(TUnitToken::F2); break;
        }
        // Without an exponent the third character is the separator before the length part.
        if (CharAt(rest, 3) == '^') {
            forceExponent = ExponentDigit(CharAt(rest, 4));
            rest = CopyFrom(rest, 6);
        } else {
            forceExponent = 1;
            rest = CopyFrom(rest, 4);
        }
    }

    long double length = 1.0L;
    int lengthExponent = 0;
    if (CharAt(rest, 1) == 'L') {
        if (!OneOf(CharAt(rest, 2), "0123"))
            rest.insert(1, "0");
        switch (CharAt(rest, 2)) {
        case '0': length = UnitTokenFactor(TUnitToken::L); break;
        case '1': length = UnitTokenFactor(TUnitToken::L1); break;
        case '3': length = UnitTokenFactor(TUnitToken::L3); break;
        default: length = UnitTokenFactor(TUnitToken::L2); break;
        }
        // Text after the token is taken to be an exponent with its digit at position 4: "L2^3"
        // gives 3 and a bare "L2" gives 1.
        lengthExponent = rest.size() > 2 ? ExponentDigit(CharAt(rest, 4)) : 1;
    }

    return Power(force, forceExponent) * Power(length, lengthExponent);
}

long double ConversionFactor(TUnitSystem from, TUnitSystem to, std::string_view label)
{
    // The token factors count English units per SI unit, so SI to English uses the quotient as it
    // is and English to SI its inverse.
    int exponent = 0;
    if (from == usEnglish && to == usSI)
        exponent = -1;
    else if (from == usSI && to == usEnglish)
        exponent = 1;

    const size_t slash = label.find('/');
    const std::string_view numerator = label.substr(0, slash);
    const std::string_view denominator =
        slash == std::string_view::npos ? std::string_view() : label.substr(slash + 1);
    // This runs before the exponent is consulted, so a malformed label raises even when the result
    // would be 1. For "F/L2^3" the quotient is 224.8089237 / 3.280839895^3, about 6.366. A label
    // without a slash has an empty denominator, which counts as 1.
    const long double quotient = TermFactor(numerator) / TermFactor(denominator);

    if (exponent < 0)
        return 1.0L / quotient;
    if (exponent > 0)
        return quotient;
    return 1.0L;
}
