/*
 * Stores and reads back typed values as a flat byte sequence: a tag byte, then the payload if the
 * kind has one, with integers and lengths low byte first. The writer appends to its buffer, while
 * the reader moves a single position forward, so values must be read in the order they were
 * written. A reader that meets the wrong kind raises with the position still on the tag; a payload
 * cut short raises after the tag has been consumed.
 */
#include "core/tables/value_stream.h"

#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "reals are stored as 80-bit extended precision");

namespace {

// Size of a real in the stream, smaller than sizeof(long double) because the padding is left out.
// WriteFloat and ReadFloat must agree on it.
constexpr size_t kExtendedSize = 10;

// The framework's texts for a damaged stream.
const char* const kInvalidValue = "Invalid property value";
const char* const kReadError = "Stream read error";

}  // namespace

void TValueWriter::WriteTag(TValueType type)
{
    bytes_.push_back(static_cast<char>(type));
}

// Shifting makes the byte order independent of the machine: 300 in two bytes is written as 2C 01.
void TValueWriter::WriteLittleEndian(uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Picks the narrowest form that holds the value: 127 takes two bytes with its tag, 128 takes three
// and 40000 takes five.
void TValueWriter::WriteInteger(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    if (value >= -128 && value <= 127) {
        WriteTag(TValueType::Int8);
        WriteLittleEndian(bits, 1);
    } else if (value >= -32768 && value <= 32767) {
        WriteTag(TValueType::Int16);
        WriteLittleEndian(bits, 2);
    } else {
        WriteTag(TValueType::Int32);
        WriteLittleEndian(bits, 4);
    }
}

void TValueWriter::WriteBoolean(bool value)
{
    WriteTag(value ? TValueType::True : TValueType::False);
}

// The length is stored ahead of the characters, so embedded zero bytes survive. 255 characters
// still fit the one-byte length; 256 need the four-byte form.
void TValueWriter::WriteString(const std::string& value)
{
    if (value.size() <= 255) {
        WriteTag(TValueType::String);
        WriteLittleEndian(static_cast<uint32_t>(value.size()), 1);
    } else {
        WriteTag(TValueType::LString);
        WriteLittleEndian(static_cast<uint32_t>(value.size()), 4);
    }
    bytes_ += value;
}

void TValueWriter::WriteFloat(long double value)
{
    // x86 keeps the 80 significant bits first in the 16 bytes of a long double;
    // the padding is not part of the value.
    unsigned char buffer[sizeof(long double)] = {};
    std::memcpy(buffer, &value, sizeof value);
    WriteTag(TValueType::Extended);
    bytes_.append(reinterpret_cast<const char*>(buffer), kExtendedSize);
}

void TValueWriter::WriteListBegin()
{
    WriteTag(TValueType::List);
}

// A list carries no count; this tag alone ends it, and a reader finds it where the next value's
// tag would be.
void TValueWriter::WriteListEnd()
{
    WriteTag(TValueType::Null);
}

TValueReader::TValueReader(std::string_view bytes) : bytes_(bytes) {}

// Looks at the tag without consuming it. At the end of the data it raises, so EndOfList on a list
// with no end tag fails instead of letting a loop run on.
TValueType TValueReader::NextValue() const
{
    if (position_ >= bytes_.size())
        throw EReadError(kReadError);
    return static_cast<TValueType>(static_cast<unsigned char>(bytes_[position_]));
}

bool TValueReader::EndOfList() const
{
    return NextValue() == TValueType::Null;
}

TValueType TValueReader::ReadTag()
{
    const TValueType type = NextValue();
    ++position_;
    return type;
}

std::string_view TValueReader::ReadBytes(size_t count)
{
    // Comparing with the bytes that remain rejects an oversized stored length before ReadString
    // allocates anything, and leaves the position where it was.
    if (bytes_.size() - position_ < count)
        throw EReadError(kReadError);
    const std::string_view result = bytes_.substr(position_, count);
    position_ += count;
    return result;
}

uint32_t TValueReader::ReadLittleEndian(int byteCount)
{
    const std::string_view raw = ReadBytes(static_cast<size_t>(byteCount));
    uint32_t value = 0;
    // Going through unsigned char matters: a byte such as FF would otherwise be sign-extended and
    // overwrite the higher bytes.
    for (int i = 0; i < byteCount; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(raw[i])) << (8 * i);
    return value;
}

void TValueReader::RaiseWrongType() const
{
    throw EReadError(kInvalidValue);
}

int32_t TValueReader::ReadInteger()
{
    // ReadTag moves past the tag, so the start is kept to restore the position if the kind is
    // wrong.
    const size_t start = position_;
    switch (ReadTag()) {
    case TValueType::Int8:
        // The narrowing cast brings the sign back: the byte FF becomes -1, not 255.
        return static_cast<int8_t>(ReadLittleEndian(1));
    case TValueType::Int16:
        return static_cast<int16_t>(ReadLittleEndian(2));
    case TValueType::Int32:
        return static_cast<int32_t>(ReadLittleEndian(4));
    default:
        position_ = start;
        RaiseWrongType();
    }
}

bool TValueReader::ReadBoolean()
{
    // The tag itself is the value, so it is only peeked at, and a wrong kind needs no restoring.
    switch (NextValue()) {
    case TValueType::True:
        ++position_;
        return true;
    case TValueType::False:
        ++position_;
        return false;
    default:
        RaiseWrongType();
    }
}

std::string TValueReader::ReadString()
{
    const size_t start = position_;
    size_t length = 0;
    switch (ReadTag()) {
    case TValueType::String:
        length = ReadLittleEndian(1);
        break;
    case TValueType::LString:
        length = ReadLittleEndian(4);
        break;
    default:
        position_ = start;
        RaiseWrongType();
    }
    return std::string(ReadBytes(length));
}

long double TValueReader::ReadFloat()
{
    if (NextValue() != TValueType::Extended)
        RaiseWrongType();
    ++position_;
    const std::string_view raw = ReadBytes(kExtendedSize);
    // The bytes beyond the ten stored ones stay zero. Copying through a buffer also avoids reading
    // a long double from an unaligned position in the stream.
    unsigned char buffer[sizeof(long double)] = {};
    std::memcpy(buffer, raw.data(), kExtendedSize);
    long double value;
    std::memcpy(&value, buffer, sizeof value);
    return value;
}

void TValueReader::ReadListBegin()
{
    if (NextValue() != TValueType::List)
        RaiseWrongType();
    ++position_;
}

// Raises while elements remain, so a caller must read them all, usually until EndOfList is true,
// before calling this.
void TValueReader::ReadListEnd()
{
    if (NextValue() != TValueType::Null)
        RaiseWrongType();
    ++position_;
}
