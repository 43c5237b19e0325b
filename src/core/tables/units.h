#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// 1 English (pounds, inches, feet), 2 SI (kilonewtons, metres), 3 other units: symbolic letters,
// whose values are never converted to or from another system.
using TUnitSystem = int32_t;
constexpr TUnitSystem usEnglish = 1;
constexpr TUnitSystem usSI = 2;
constexpr TUnitSystem usOther = 3;

// The unit tokens of the labels, in the order of their index.
enum class TUnitToken { F, F1, F2, L, L1, L2, F4, F5, L3, F6 };
constexpr int UnitTokenCount = 10;

// A label whose exponent position holds something other than a digit.
class EUnitLabelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The token as written in labels, such as "F1".
std::string_view UnitTokenName(TUnitToken token);

// The number of English units in one SI unit.
long double UnitTokenFactor(TUnitToken token);

// The token's text in a unit system; a system outside 1 to 3 is taken as the nearest of them.
std::string_view UnitTokenText(TUnitToken token, TUnitSystem system);

// The label with its tokens replaced by their texts, as column headers show it: "F/L2^3" reads
// lbs/ft^3 in English units.
std::string UnitLabelText(std::string_view label, TUnitSystem system);

// The factor of one side of a label (a force part and a length part, either absent); any other
// text gives 1.
long double TermFactor(std::string_view side);

// The factor by which a value in the from system is multiplied to give the value in the to system;
// exactly 1 unless the change is between English and SI units.
long double ConversionFactor(TUnitSystem from, TUnitSystem to, std::string_view label);
