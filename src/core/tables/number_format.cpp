#include "core/tables/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

static_assert(std::numeric_limits<long double>::digits == 64,
              "reals are 80-bit extended precision");

namespace {

// Binary exponents of the 80-bit format.
constexpr long kMaxExponent = 16383;          // leading bit of the largest finite value
constexpr long kMinQuantumExponent = -16445;  // the smallest subnormal

// Decimal magnitudes beyond which a number surely overflows or reads as 0.
constexpr long long kOverflowDigits = 4933;     // 10^4933 > largest finite value
constexpr long long kUnderflowDigits = -4951;   // 10^-4951 < half the smallest subnormal

// Enough digits to tell apart every pair of neighbouring 80-bit values, subnormals
// included; longer texts keep a nonzero digit in place of the rest.
constexpr size_t kMaxSignificantDigits = 12000;

using Wide = unsigned __int128;

const uint32_t kPowersOf10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                1000000000};

int BitLength(Wide value)
{
    int length = 0;
    while (value != 0) {
        value >>= 1;
        ++length;
    }
    return length;
}

// Just what the exact conversion needs: non-negative, no leading zero limbs.
class BigInteger {
public:
    bool IsZero() const { return limbs_.empty(); }

    void MultiplyAdd(uint32_t factor, uint32_t addend)
    {
        uint64_t carry = addend;
        for (uint32_t& limb : limbs_) {
            const uint64_t product = uint64_t(limb) * factor + carry;
            limb = uint32_t(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_.push_back(uint32_t(carry));
    }

    void MultiplyByPowerOf10(long long exponent)
    {
        for (; exponent >= 9; exponent -= 9)
            MultiplyAdd(kPowersOf10[9], 0);
        if (exponent > 0)
            MultiplyAdd(kPowersOf10[exponent], 0);
    }

    void ShiftLeft(long bits)
    {
        if (IsZero() || bits == 0)
            return;
        const size_t limbShift = size_t(bits / 32);
        const int bitShift = int(bits % 32);
        std::vector<uint32_t> shifted(limbs_.size() + limbShift + 1, 0);
        for (size_t i = 0; i < limbs_.size(); ++i) {
            const uint64_t moved = uint64_t(limbs_[i]) << bitShift;
            shifted[i + limbShift] |= uint32_t(moved);
            shifted[i + limbShift + 1] |= uint32_t(moved >> 32);
        }
        limbs_.swap(shifted);
        Trim();
    }

    void ShiftRightOne()
    {
        for (size_t i = 0; i < limbs_.size(); ++i) {
            const uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
            limbs_[i] = (limbs_[i] >> 1) | (next << 31);
        }
        Trim();
    }

    long BitLength() const
    {
        if (IsZero())
            return 0;
        long length = long(limbs_.size() - 1) * 32;
        for (uint32_t top = limbs_.back(); top != 0; top >>= 1)
            ++length;
        return length;
    }

    int Compare(const BigInteger& other) const
    {
        if (limbs_.size() != other.limbs_.size())
            return limbs_.size() < other.limbs_.size() ? -1 : 1;
        for (size_t i = limbs_.size(); i-- > 0;) {
            if (limbs_[i] != other.limbs_[i])
                return limbs_[i] < other.limbs_[i] ? -1 : 1;
        }
        return 0;
    }

    // Only for other <= *this.
    void Subtract(const BigInteger& other)
    {
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            int64_t difference = int64_t(limbs_[i]) - borrow -
                                 (i < other.limbs_.size() ? int64_t(other.limbs_[i]) : 0);
            borrow = difference < 0 ? 1 : 0;
            if (difference < 0)
                difference += int64_t(1) << 32;
            limbs_[i] = uint32_t(difference);
        }
        Trim();
    }

    // The bits from position shift upwards (at most 128 of them); sticky tells
    // whether any bit below shift is set.
    Wide BitsFrom(long shift, bool& sticky) const
    {
        Wide result = 0;
        for (long bit = BitLength() - 1; bit >= shift; --bit)
            result = (result << 1) | Wide(Bit(bit));
        const size_t wholeLimbs = size_t(shift / 32);
        sticky = std::any_of(limbs_.begin(), limbs_.begin() + long(wholeLimbs),
                             [](uint32_t limb) { return limb != 0; });
        for (long bit = long(wholeLimbs) * 32; bit < shift && !sticky; ++bit)
            sticky = Bit(bit);
        return result;
    }

private:
    bool Bit(long index) const { return (limbs_[size_t(index / 32)] >> (index % 32)) & 1u; }

    void Trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<uint32_t> limbs_;
};

// Rounds (quotient + a fraction that is nonzero when sticky) * 2^scale to the
// nearest 80-bit value, halves to even; false when that overflows.
bool RoundToExtended(Wide quotient, long scale, bool sticky, long double& result)
{
    const int length = BitLength(quotient);
    const long lead = length - 1 + scale;
    if (lead > kMaxExponent)
        return false;
    const long quantum = std::max(lead - 63, kMinQuantumExponent);
    const long drop = quantum - scale;
    Wide kept;
    if (drop <= 0) {
        // Only reached by exact quotients.
        kept = quotient << -drop;
    } else if (drop > length) {
        kept = 0;
    } else {
        kept = quotient >> drop;
        const Wide rest = quotient - (kept << drop);
        const Wide half = Wide(1) << (drop - 1);
        if (rest > half || (rest == half && (sticky || (kept & 1) != 0)))
            ++kept;
    }
    if (kept == 0) {
        result = 0;
        return true;
    }
    if (quantum + BitLength(kept) - 1 > kMaxExponent)
        return false;
    if ((kept >> 64) != 0)
        result = std::ldexp(1.0L, int(quantum + 64));
    else
        result = std::ldexp(static_cast<long double>(uint64_t(kept)), int(quantum));
    return true;
}

// digits * 10^exponent, exactly rounded; digits has no leading zeros.
bool ConvertExactly(const std::string& digits, long long exponent, long double& result)
{
    BigInteger mantissa;
    size_t position = 0;
    const size_t head = digits.size() % 9;
    while (position < digits.size()) {
        const size_t count = position == 0 && head != 0 ? head : 9;
        uint32_t chunk = 0;
        for (size_t i = 0; i < count; ++i)
            chunk = chunk * 10 + uint32_t(digits[position + i] - '0');
        mantissa.MultiplyAdd(kPowersOf10[count], chunk);
        position += count;
    }

    // About a hundred bits of quotient leave the rounding bits and more.
    constexpr long kQuotientBits = 100;
    if (exponent >= 0) {
        mantissa.MultiplyByPowerOf10(exponent);
        const long shift = std::max(0L, mantissa.BitLength() - kQuotientBits);
        bool sticky = false;
        const Wide top = mantissa.BitsFrom(shift, sticky);
        return RoundToExtended(top, shift, sticky, result);
    }

    BigInteger divisor;
    divisor.MultiplyAdd(1, 1);
    divisor.MultiplyByPowerOf10(-exponent);
    const long scale = kQuotientBits - (mantissa.BitLength() - divisor.BitLength());
    if (scale >= 0)
        mantissa.ShiftLeft(scale);
    else
        divisor.ShiftLeft(-scale);
    // The quotient now lies between 2^(kQuotientBits-1) and 2^(kQuotientBits+1).
    constexpr int kTopBit = kQuotientBits + 1;
    divisor.ShiftLeft(kTopBit);
    Wide quotient = 0;
    for (int bit = kTopBit; bit >= 0; --bit) {
        if (mantissa.Compare(divisor) >= 0) {
            mantissa.Subtract(divisor);
            quotient |= Wide(1) << bit;
        }
        divisor.ShiftRightOne();
    }
    return RoundToExtended(quotient, -scale, !mantissa.IsZero(), result);
}

bool IsDigit(char character)
{
    return character >= '0' && character <= '9';
}

// Every power of ten up to 10^27 is exact in the 64-bit significand (5^27 < 2^64).
constexpr int kMaxExactPower = 27;
const long double kExactPowersOf10[kMaxExactPower + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
// Up to 10^22 (5^22 < 2^53) they are exact as doubles too; a double operand
// spares the x87 unit its slow microcoded load of an 80-bit one.
constexpr int kMaxExactDoublePower = 22;
const double kExactDoublePowersOf10[kMaxExactDoublePower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

long double ExactPowerOf10(long long exponent)
{
    return exponent <= kMaxExactDoublePower
               ? static_cast<long double>(kExactDoublePowersOf10[exponent])
               : kExactPowersOf10[exponent];
}

// Nineteen decimal digits always fit 64 bits.
constexpr int kMaxExactDigits = 19;
constexpr uint64_t kPowersOf10In64Bits[kMaxExactDigits + 1] = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
    1000000000000000000ull,
    10000000000000000000ull};

// 10^0 .. 10^38, the powers below 2^127.
constexpr int kMaxWidePower = 38;
struct TWidePowers {
    Wide of[kMaxWidePower + 1];
};
constexpr TWidePowers MakeWidePowers()
{
    TWidePowers powers{};
    Wide power = 1;
    for (int i = 0; i <= kMaxWidePower; ++i) {
        powers.of[i] = power;
        power *= 10;
    }
    return powers;
}
constexpr TWidePowers kWidePowersOf10 = MakeWidePowers();

int WideBitLength(Wide value)
{
    const uint64_t high = uint64_t(value >> 64);
    if (high != 0)
        return 128 - __builtin_clzll(high);
    const uint64_t low = uint64_t(value);
    return low != 0 ? 64 - __builtin_clzll(low) : 0;
}

// mantissa * 2^binaryScale / 10^decimalScale to the nearest integer, halves to
// even, exactly; false when a term would outgrow 127 bits.
bool QuotientHalfEven(uint64_t mantissa, long binaryScale, int decimalScale, Wide& quotient)
{
    Wide numerator = mantissa;
    Wide denominator = 1;
    if (binaryScale > 0) {
        if (WideBitLength(numerator) + binaryScale > 127)
            return false;
        numerator <<= binaryScale;
    } else if (binaryScale < 0) {
        if (-binaryScale > 126)
            return false;
        denominator <<= -binaryScale;
    }
    if (decimalScale < 0) {
        if (-decimalScale > kMaxWidePower)
            return false;
        const Wide power = kWidePowersOf10.of[-decimalScale];
        if (WideBitLength(numerator) + WideBitLength(power) > 127)
            return false;
        numerator *= power;
    } else if (decimalScale > 0) {
        if (decimalScale > kMaxWidePower)
            return false;
        const Wide power = kWidePowersOf10.of[decimalScale];
        if (WideBitLength(denominator) + WideBitLength(power) > 127)
            return false;
        denominator *= power;
    }
    Wide rest;
    if (decimalScale <= 0) {
        // A power of two: a shift, without the slow 128-bit division.
        const int shift = binaryScale < 0 ? int(-binaryScale) : 0;
        quotient = numerator >> shift;
        rest = numerator - (quotient << shift);
    } else {
        quotient = numerator / denominator;
        rest = numerator - quotient * denominator;
    }
    const Wide toNext = denominator - rest;
    if (rest > toNext || (rest == toNext && (quotient & 1) != 0))
        ++quotient;
    return true;
}

// A nonzero finite magnitude, given by the fields of the 80-bit format (the
// 64-bit significand with its leading bit and the biased exponent), rounded
// to digitCount (at most 19) significant digits, halves to even, as
// digits * 10^(exponent - digitCount + 1); the digits have exactly digitCount
// places. False when the exact quotient does not fit 128 bits; the caller then
// takes the general path.
bool RoundToDigits(uint64_t mantissa, int biasedExponent, int digitCount, uint64_t& digits,
                   int& exponent)
{
    // Subnormals and the far ends of the range take the general path.
    if ((mantissa >> 63) == 0)
        return false;
    const int binaryExponent = int(biasedExponent) - 16382;  // magnitude < 2^binaryExponent
    if (binaryExponent < -1600 || binaryExponent > 1600)
        return false;
    long binaryScale = binaryExponent - 64;
    const int zeroBits = __builtin_ctzll(mantissa);
    mantissa >>= zeroBits;
    binaryScale += zeroBits;

    // floor((binaryExponent - 1) * log10 2), off by at most one; the loop mends it.
    int decimal = ((binaryExponent - 1) * 78913) >> 18;
    const Wide least = kPowersOf10In64Bits[digitCount - 1];
    const Wide beyond = kPowersOf10In64Bits[digitCount];
    for (int attempt = 0; attempt < 4; ++attempt) {
        Wide quotient;
        if (!QuotientHalfEven(mantissa, binaryScale, decimal - (digitCount - 1), quotient))
            return false;
        if (quotient >= beyond) {
            ++decimal;
        } else if (quotient < least) {
            --decimal;
        } else {
            digits = uint64_t(quotient);
            exponent = decimal;
            return true;
        }
    }
    return false;
}

// The digits (no leading zero) and decimal exponent of value rounded to
// digitCount significant digits, through the C library's exact formatting.
int RoundToDigitsGeneral(long double value, int digitCount, char* digits, int& exponent)
{
    char buffer[80];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, digitCount - 1);
    // buffer: [-]d[.ddd]e(+|-)x...
    const char* cursor = buffer;
    if (*cursor == '-')
        ++cursor;
    int count = 0;
    for (; *cursor != 'e'; ++cursor) {
        if (IsDigit(*cursor))
            digits[count++] = *cursor;
    }
    ++cursor;
    const bool negativeExponent = *cursor == '-';
    ++cursor;
    exponent = 0;
    std::from_chars(cursor, written.ptr, exponent);
    if (negativeExponent)
        exponent = -exponent;
    return count;
}

// Any text of the grammar, digits and exponents of any length.
bool ParseDecimalExactly(std::string_view text, long double& value, char decimalSeparator)
{
    const size_t length = text.size();
    size_t position = 0;
    bool negative = false;
    if (position < length && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    const size_t integerStart = position;
    while (position < length && IsDigit(text[position]))
        ++position;
    const size_t integerLength = position - integerStart;
    size_t fractionStart = position;
    size_t fractionLength = 0;
    bool hasSeparator = false;
    if (position < length && text[position] == decimalSeparator) {
        hasSeparator = true;
        fractionStart = ++position;
        while (position < length && IsDigit(text[position]))
            ++position;
        fractionLength = position - fractionStart;
    }
    if (integerLength == 0 && !hasSeparator)
        return false;

    // Saturates far beyond any finite magnitude, so long texts cannot wrap it.
    long long exponent = 0;
    if (position < length && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        bool negativeExponent = false;
        if (position < length && (text[position] == '+' || text[position] == '-')) {
            negativeExponent = text[position] == '-';
            ++position;
        }
        while (position < length && IsDigit(text[position])) {
            if (exponent < 1000000000)
                exponent = exponent * 10 + (text[position] - '0');
            ++position;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (position != length)
        return false;

    const size_t digitCount = integerLength + fractionLength;
    auto digitAt = [&](size_t index) {
        return index < integerLength ? text[integerStart + index]
                                     : text[fractionStart + index - integerLength];
    };
    size_t first = 0;
    while (first < digitCount && digitAt(first) == '0')
        ++first;
    if (first == digitCount) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    size_t last = digitCount - 1;
    while (digitAt(last) == '0')
        --last;
    const size_t significant = last - first + 1;
    // The value is the significant digits times 10^scale.
    long long scale = exponent - (long long)fractionLength + (long long)(digitCount - 1 - last);

    long double result;
    const long long magnitude = (long long)significant + scale;
    if (magnitude > kOverflowDigits)
        return false;
    if (magnitude < kUnderflowDigits) {
        result = 0;
    } else {
        std::string digits;
        const size_t kept = std::min(significant, kMaxSignificantDigits);
        digits.reserve(kept + 1);
        for (size_t i = first; i < first + kept; ++i)
            digits += digitAt(i);
        if (kept < significant) {
            // The dropped digits end in a nonzero one.
            digits += '1';
            scale += (long long)(significant - kept - 1);
        }
        if (!ConvertExactly(digits, scale, result))
            return false;
    }
    value = negative ? -result : result;
    return true;
}

}  // namespace

std::string FormatGeneral(long double value, int significantDigits, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    const int digitCount = std::clamp(significantDigits, 1, 40);
    const bool negative = value < 0;
    // The fields of the 80-bit format, read from the argument in memory:
    // going through the x87 unit first would stall on storing and reloading it.
    uint64_t significand;
    uint16_t signAndExponent;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
    // The digits come as a whole number (the usual case) or as text.
    uint64_t whole = 0;
    char digits[48];
    int count;
    int exponent;
    const bool asWhole = digitCount <= kMaxExactDigits &&
                         RoundToDigits(significand, signAndExponent & 0x7FFF, digitCount, whole, exponent);
    if (asWhole) {
        count = digitCount;
        while (count > 1 && whole % 10 == 0) {
            whole /= 10;
            --count;
        }
    } else {
        count = RoundToDigitsGeneral(value, digitCount, digits, exponent);
        while (count > 1 && digits[count - 1] == '0')
            --count;
    }

    // Longest: "-0." with 3 zeros and 40 digits, or 40 digits, separator and "E-4951".
    char text[64];
    char* out = text;
    if (negative)
        *out++ = '-';
    const bool fixed = exponent >= -4 && exponent < digitCount;
    // The separator goes after that many digits; 0 or count for none.
    int separatorAfter = 0;
    int trailingZeros = 0;
    if (fixed && exponent < 0) {
        *out++ = '0';
        *out++ = decimalSeparator;
        for (int i = 0; i < -exponent - 1; ++i)
            *out++ = '0';
    } else if (fixed) {
        if (count <= exponent + 1)
            trailingZeros = exponent + 1 - count;
        else
            separatorAfter = exponent + 1;
    } else {
        separatorAfter = 1;
    }
    const bool separated = separatorAfter > 0 && separatorAfter < count;
    // Every digit is stored once, at its place: copying digits stored a byte
    // at a time with wider loads would stall on each.
    char* const first = out;
    out += count + (separated ? 1 : 0);
    if (separated)
        first[separatorAfter] = decimalSeparator;
    for (int i = count - 1; i >= 0; --i) {
        const char digit = asWhole ? char('0' + whole % 10) : digits[i];
        whole /= 10;
        first[i + (separated && i >= separatorAfter ? 1 : 0)] = digit;
    }
    for (int i = 0; i < trailingZeros; ++i)
        *out++ = '0';
    if (!fixed) {
        *out++ = 'E';
        if (exponent < 0)
            *out++ = '-';
        out = std::to_chars(out, text + sizeof text, exponent < 0 ? -exponent : exponent).ptr;
    }
    return std::string(text, out);
}

bool ParseDecimal(std::string_view text, long double& value, char decimalSeparator)
{
    // One pass for the common case: at most 19 digits from the first nonzero
    // one, held exactly in mantissa, and a power of ten that is exact too, so
    // that one operation rounds once. Everything else goes to the exact
    // conversion, which parses the text anew.
    const char* position = text.data();
    const char* const end = position + text.size();
    bool negative = false;
    if (position != end && (*position == '+' || *position == '-')) {
        negative = *position == '-';
        ++position;
    }
    // Past 19 digits the mantissa may wrap, but then digitCount is already
    // too large for the fast path, and it never shrinks.
    uint64_t mantissa = 0;
    int digitCount = 0;
    auto readDigits = [&] {
        for (; position != end; ++position) {
            const unsigned digit = static_cast<unsigned char>(*position) - unsigned('0');
            if (digit > 9)
                break;
            mantissa = mantissa * 10 + digit;
            digitCount += mantissa != 0;
        }
    };

    const char* const integerStart = position;
    readDigits();
    const bool hasInteger = position != integerStart;
    bool hasSeparator = false;
    long long fractionLength = 0;
    if (position != end && *position == decimalSeparator) {
        hasSeparator = true;
        const char* const fractionStart = ++position;
        readDigits();
        fractionLength = position - fractionStart;
    }
    if (!hasInteger && !hasSeparator)
        return false;

    long long exponent = 0;
    if (position != end && (*position == 'e' || *position == 'E')) {
        ++position;
        bool negativeExponent = false;
        if (position != end && (*position == '+' || *position == '-')) {
            negativeExponent = *position == '-';
            ++position;
        }
        while (position != end && IsDigit(*position)) {
            if (exponent < 1000000000)
                exponent = exponent * 10 + (*position - '0');
            ++position;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (position != end)
        return false;

    if (digitCount > kMaxExactDigits)
        return ParseDecimalExactly(text, value, decimalSeparator);
    if (mantissa == 0) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    const long long scale = exponent - fractionLength;
    if (scale < -kMaxExactPower || scale > kMaxExactPower)
        return ParseDecimalExactly(text, value, decimalSeparator);
    const long double digits = static_cast<long double>(mantissa);
    const long double result =
        scale < 0 ? digits / ExactPowerOf10(-scale) : digits * ExactPowerOf10(scale);
    value = negative ? -result : result;
    return true;
}
