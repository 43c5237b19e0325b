#pragma once

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// Raised by the condition checks when the caller names no class of its own.
class EAssertionFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A format whose placeholders do not agree with its arguments: a fault of the caller.
class EFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of Format. Only integers, reals and texts convert, so that an argument of another
// type (bool, char, a pointer, an enumeration) fails to compile instead of printing garbage.
class TFormatArg {
public:
    enum class TKind { Integer, Unsigned, Real, Text };

    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T> &&
                                            !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t>,
                                        int> = 0>
    TFormatArg(T value) : kind_(TKind::Integer), integer_(value)
    {
    }

    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> &&
                                            !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                                            !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char16_t> &&
                                            !std::is_same_v<T, char32_t>,
                                        int> = 0>
    TFormatArg(T value) : kind_(TKind::Unsigned), unsignedValue_(value)
    {
    }

    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    TFormatArg(T value) : kind_(TKind::Real), real_(value)
    {
    }

    // A null pointer reads as an empty text.
    TFormatArg(const char* text) : kind_(TKind::Text), text_(text ? text : "") {}
    TFormatArg(std::string_view text) : kind_(TKind::Text), text_(text) {}
    TFormatArg(const std::string& text) : kind_(TKind::Text), text_(text) {}

    TKind Kind() const { return kind_; }

    // Appends the value for the placeholder letter; false when the letter does not fit the value.
    bool AppendTo(std::string& out, char placeholder) const
    {
        char buffer[64];
        std::to_chars_result written{};
        switch (placeholder) {
        case 'd':
            if (kind_ == TKind::Integer)
                written = std::to_chars(buffer, buffer + sizeof buffer, integer_);
            else if (kind_ == TKind::Unsigned)
                written = std::to_chars(buffer, buffer + sizeof buffer, unsignedValue_);
            else
                return false;
            break;
        case 'g':
            if (kind_ != TKind::Real)
                return false;
            // Six significant digits as printf's %g, but with '.' whatever the locale.
            written = std::to_chars(buffer, buffer + sizeof buffer, real_, std::chars_format::general, 6);
            break;
        case 's':
            if (kind_ != TKind::Text)
                return false;
            out.append(text_);
            return true;
        default:
            return false;
        }
        if (written.ec != std::errc())
            return false;
        out.append(buffer, written.ptr);
        return true;
    }

private:
    TKind kind_;
    int64_t integer_ = 0;
    uint64_t unsignedValue_ = 0;
    long double real_ = 0;
    std::string_view text_;
};

[[noreturn]] inline void RaiseFormatError(std::string_view format)
{
    throw EFormatError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// Fills the placeholders %d (integer), %g (real), %s (text) and %% (a percent sign). An unknown
// placeholder, an argument of the wrong kind, or too few or too many arguments raise EFormatError.
inline std::string FormatText(std::string_view format, std::initializer_list<TFormatArg> arguments)
{
    std::string result;
    result.reserve(format.size());
    auto next = arguments.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
            continue;
        }
        if (++i == format.size())
            RaiseFormatError(format);
        if (format[i] == '%') {
            result += '%';
            continue;
        }
        if (next == arguments.end() || !next->AppendTo(result, format[i]))
            RaiseFormatError(format);
        ++next;
    }
    if (next != arguments.end())
        RaiseFormatError(format);
    return result;
}

template <class... Args>
std::string Format(std::string_view format, const Args&... arguments)
{
    return FormatText(format, {TFormatArg(arguments)...});
}

template <class E = EAssertionFailed>
void Require(bool condition, const std::string& message)
{
    static_assert(std::is_base_of_v<std::exception, E>, "checks raise exception classes");
    if (!condition)
        throw E(message);
}

template <class E = EAssertionFailed>
void RaiseIf(bool condition, const std::string& message)
{
    static_assert(std::is_base_of_v<std::exception, E>, "checks raise exception classes");
    if (condition)
        throw E(message);
}

// The message is built before the condition is looked at, so a format that does not fit its
// arguments shows up on every call, not only on the rare failing one.
template <class E = EAssertionFailed, class... Args>
void RequireFmt(bool condition, std::string_view format, const Args&... arguments)
{
    Require<E>(condition, Format(format, arguments...));
}

template <class E = EAssertionFailed, class... Args>
void RaiseIfFmt(bool condition, std::string_view format, const Args&... arguments)
{
    RaiseIf<E>(condition, Format(format, arguments...));
}
