#include "core/tables/word_reader.h"

#include "core/tables/number_format.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const IncompleteMessage = "This file either invalid or incomplete.";

// Code 26 (Ctrl-Z) ends the text of a file, as older editors wrote it.
const char EndOfTextMark = '\x1A';

// Bytes the buffer holds past the file's: the stop mark of the splitting, and
// room for the 64-byte blocks of the splitting and the eight-byte loads of the
// number reads, which may reach past the text.
constexpr size_t Padding = 80;

// The bytes of the file, followed by Padding zero bytes. Not zero-filled
// first, since every byte used is read into it.
std::unique_ptr<char[]> ReadWholeFile(const std::string& fileName, size_t& size)
{
    int handle;
    do {
        handle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0)
        throw EInOutError(std::strerror(errno));
    struct Closer {
        int handle;
        ~Closer() { ::close(handle); }
    } closer{handle};

    // One byte more than the size, so that a single read usually meets the end.
    size_t capacity = 4096;
    struct stat status;
    if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode))
        capacity = static_cast<size_t>(status.st_size) + 1;

    std::unique_ptr<char[]> text(new char[capacity + Padding]);
    size_t used = 0;
    for (;;) {
        if (used == capacity) {
            std::unique_ptr<char[]> larger(new char[capacity * 2 + Padding]);
            std::memcpy(larger.get(), text.get(), used);
            text = std::move(larger);
            capacity *= 2;
        }
        ssize_t count = ::read(handle, text.get() + used, capacity - used);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(std::strerror(errno));
        }
        if (count == 0)
            break;
        used += static_cast<size_t>(count);
    }
    std::memset(text.get() + used, 0, Padding);
    size = used;
    return text;
}

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
uint64_t LoadEightBytes(const char* bytes)
{
    uint64_t chunk;
    std::memcpy(&chunk, bytes, sizeof chunk);
    return chunk;
}

// Eight ASCII digits, the first in the lowest byte, as the number they spell;
// false when one of them is no digit.
__attribute__((always_inline)) inline bool EightDigits(uint64_t chunk, uint64_t& value)
{
    const bool digits = ((((chunk + 0x4646464646464646ull) | (chunk - 0x3030303030303030ull)) &
                          0x8080808080808080ull) == 0);
    chunk -= 0x3030303030303030ull;
    chunk = chunk * 10 + (chunk >> 8);
    chunk = ((chunk & 0x000000FF000000FFull) * 0x000F424000000064ull +
             ((chunk >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull) >>
            32;
    value = static_cast<uint32_t>(chunk);
    return digits;
}

constexpr uint64_t EightZeros = 0x3030303030303030ull;

// The usual words of a data file, without a loop over their characters and
// with few branches, since the forms change from word to word: an optional
// sign, up to eight digits, an optional '.' and up to eight more digits. The
// integer digits are read right-aligned and the fraction digits left-aligned
// in eight places each, so the value is always the sixteen-digit whole number
// divided by 10^8: exact as ParseDecimal, since both are exact and one
// division rounds once. False for every other word, which ParseDecimal then
// decides on. Needs eight readable bytes past the word.
__attribute__((always_inline)) inline bool ReadPlainDecimal(std::string_view word,
                                                            long double& value)
{
    const char* digits = word.data();
    size_t length = word.size();
    const bool negative = length != 0 && *digits == '-';
    if (length != 0 && (*digits == '-' || *digits == '+')) {
        ++digits;
        --length;
    }
    if (length == 0 || length > 17)
        return false;
    // The first '.' among the first eight bytes, by the zero-byte test.
    const uint64_t head = LoadEightBytes(digits);
    const uint64_t dots = head ^ 0x2E2E2E2E2E2E2E2Eull;
    const uint64_t zeros = (dots - 0x0101010101010101ull) & ~dots & 0x8080808080808080ull;
    size_t integerDigits = length;
    if (zeros != 0)
        integerDigits = std::min(length, static_cast<size_t>(__builtin_ctzll(zeros) / 8));
    else if (length > 8 && digits[8] == '.')
        integerDigits = 8;
    const size_t fractionDigits = integerDigits == length ? 0 : length - integerDigits - 1;
    if (integerDigits > 8 || fractionDigits > 8)
        return false;
    // Shifts split in halves, so that none is by 64 bits.
    const unsigned integerShift = 4 * static_cast<unsigned>(8 - integerDigits);
    const unsigned zeroShift = 4 * static_cast<unsigned>(integerDigits);
    const uint64_t integerChunk =
        ((head << integerShift) << integerShift) | ((EightZeros >> zeroShift) >> zeroShift);
    const unsigned fractionShift = 4 * static_cast<unsigned>(8 - fractionDigits);
    const uint64_t fractionBytes = (~uint64_t(0) >> fractionShift) >> fractionShift;
    const uint64_t fractionChunk =
        (LoadEightBytes(digits + integerDigits + 1) & fractionBytes) | (EightZeros & ~fractionBytes);
    uint64_t whole;
    uint64_t fraction;
    const bool wholeRead = EightDigits(integerChunk, whole);
    const bool fractionRead = EightDigits(fractionChunk, fraction);
    if (!(wholeRead & fractionRead))
        return false;
    // Below 10^16, so the signed conversion, which needs no fix-up, is exact;
    // 10^8 is exact as a double, and a double operand spares the x87 unit its
    // slow microcoded load of an 80-bit one.
    const long double mantissa =
        static_cast<long double>(static_cast<int64_t>(whole * 100000000 + fraction));
    const long double result = mantissa / static_cast<long double>(1e8);
    value = negative ? -result : result;
    return true;
}
#else
inline bool ReadPlainDecimal(std::string_view, long double&)
{
    return false;
}
#endif

// Character classes of the splitting, by byte value.
enum : unsigned char { Separator = 1, WordEnd = 2, LineEnd = 4 };

struct TCharClasses {
    unsigned char of[256];
};

// Built at compile time, so that a reader made during static start-up sees it.
constexpr TCharClasses MakeCharClasses()
{
    TCharClasses classes{};
    // Every code up to 32 separates words, but only blanks and tabs end one.
    for (int c = 0; c <= 32; ++c)
        classes.of[c] = Separator;
    classes.of[static_cast<unsigned char>(' ')] = Separator | WordEnd;
    classes.of[static_cast<unsigned char>('\t')] = Separator | WordEnd;
    classes.of[static_cast<unsigned char>('\r')] = WordEnd | LineEnd;
    classes.of[static_cast<unsigned char>('\n')] = WordEnd | LineEnd;
    return classes;
}

constexpr TCharClasses Classes = MakeCharClasses();

unsigned char ClassOf(char c)
{
    return Classes.of[static_cast<unsigned char>(c)];
}

} // namespace

TWordReader::TWordReader(const std::string& fileName)
{
    size_t size = 0;
    text_ = ReadWholeFile(fileName, size);
    const void* mark = std::memchr(text_.get(), EndOfTextMark, size);
    size_t textEnd = mark ? static_cast<size_t>(static_cast<const char*>(mark) - text_.get())
                          : size;
    if (textEnd >= UINT32_MAX)
        throw EInOutError(std::strerror(EFBIG));
    textEnd_ = static_cast<uint32_t>(textEnd);
    SplitLines();
    EnterLine(0);
}

void TWordReader::SplitLines()
{
    char* text = text_.get();
    // A line end just past the text stops every scan, so the byte loop needs
    // no bound test; what lies there (the end-of-text mark or nothing) is never read.
    text[textEnd_] = '\r';
    // An estimate: a larger reserve would be freed untouched, but its size
    // still makes the allocator give memory back and fault it in again.
    words_.reserve(textEnd_ / 8 + 16);
    lines_.reserve(textEnd_ / 16 + 1);
    // At least one line, so an empty file has one empty line.
    lines_.push_back(Pair(0, 0));
    if (SplitLinesQuickly())
        return;
    // From the start of the line where the quick splitting gave up.
    words_.resize(High(lines_.back()));
    SplitLinesFrom(Low(lines_.back()));
}

void TWordReader::SplitLinesFrom(uint32_t position)
{
    const char* text = text_.get();
    for (;;) {
        const uint32_t firstWord = High(lines_.back());
        for (;;) {
            while (ClassOf(text[position]) & Separator)
                ++position;
            if (ClassOf(text[position]) & LineEnd)
                break;
            const uint32_t begin = position;
            while (!(ClassOf(text[position]) & WordEnd))
                ++position;
            words_.push_back(Pair(begin, position));
        }
        // The line is trimmed of every code up to 32 at its end, so its last
        // word loses those it ends with; other words keep them.
        if (words_.size() > firstWord) {
            const uint32_t begin = Low(words_.back());
            uint32_t end = High(words_.back());
            while (static_cast<unsigned char>(text[end - 1]) <= 32)
                --end;
            words_.back() = Pair(begin, end);
        }
        if (position < textEnd_) {
            if (text[position] == '\r' && position + 1 < textEnd_ && text[position + 1] == '\n')
                position += 2;
            else
                position += 1;
        }
        // A line end at the very end of the text starts no further line.
        if (position >= textEnd_)
            return;
        lines_.push_back(Pair(position, static_cast<uint32_t>(words_.size())));
    }
}

#ifdef __SSE2__
bool TWordReader::SplitLinesQuickly()
{
    // 64 bytes at a time, as bit masks: a word is a run of bytes that are no
    // blank, tab or line end. That holds while no other code up to 32 occurs,
    // which would be skipped between words but kept inside them; from the
    // line of the first such code the byte loop takes over.
    const char* text = text_.get();
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i belowZero = _mm_set1_epi8(-1);
    const __m128i aboveBlank = _mm_set1_epi8(33);

    uint64_t previousWordByte = 0;  // the last byte of the previous block belongs to a word
    uint64_t previousReturn = 0;    // the last byte of the previous block is a carriage return
    size_t wordsEnded = words_.size();
    for (uint32_t base = 0;; base += 64) {
        uint64_t ends = 0, lineEnds = 0, returns = 0, feeds = 0, others = 0;
#pragma GCC unroll 4
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + base + 16 * part));
            const __m128i isReturn = _mm_cmpeq_epi8(bytes, carriageReturn);
            const __m128i isFeed = _mm_cmpeq_epi8(bytes, lineFeed);
            const __m128i isEnd = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, blank), _mm_cmpeq_epi8(bytes, tab)),
                _mm_or_si128(isReturn, isFeed));
            // Signed compares: codes from 128 up are negative and so no control codes.
            const __m128i isControl = _mm_and_si128(_mm_cmpgt_epi8(bytes, belowZero),
                                                    _mm_cmplt_epi8(bytes, aboveBlank));
            const int shift = 16 * part;
            ends |= uint64_t(uint32_t(_mm_movemask_epi8(isEnd))) << shift;
            returns |= uint64_t(uint32_t(_mm_movemask_epi8(isReturn))) << shift;
            feeds |= uint64_t(uint32_t(_mm_movemask_epi8(isFeed))) << shift;
            others |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_andnot_si128(isEnd, isControl))))
                      << shift;
        }
        // Bytes up to the stop mark at textEnd_ count; those after it are
        // taken as word ends, so that no word starts there.
        const uint32_t used = textEnd_ - base;
        const uint64_t valid = used >= 63 ? ~uint64_t(0) : (uint64_t(2) << used) - 1;
        if (others & valid)
            return false;
        ends |= ~valid;
        const uint64_t wordBytes = ~ends;
        const uint64_t afterWordByte = (wordBytes << 1) | previousWordByte;
        uint64_t starts = wordBytes & ~afterWordByte;
        uint64_t wordEnds = ends & afterWordByte;
        // A line feed right after a carriage return belongs to its line end.
        lineEnds = (returns | (feeds & ~((returns << 1) | previousReturn))) & valid;
        previousWordByte = wordBytes >> 63;
        previousReturn = returns >> 63;

        const size_t wordsBefore = words_.size();
        for (; starts != 0; starts &= starts - 1)
            words_.push_back(Pair(base + uint32_t(__builtin_ctzll(starts)), 0));
        for (; wordEnds != 0; wordEnds &= wordEnds - 1, ++wordsEnded)
            words_[wordsEnded] =
                Pair(Low(words_[wordsEnded]), base + uint32_t(__builtin_ctzll(wordEnds)));
        // The words of this block that start before a line end belong to its line.
        size_t wordCount = wordsBefore;
        for (; lineEnds != 0; lineEnds &= lineEnds - 1) {
            const uint32_t end = base + uint32_t(__builtin_ctzll(lineEnds));
            uint32_t next = end + 1;
            if (text[end] == '\r' && next < textEnd_ && text[next] == '\n')
                ++next;
            // A line end at the very end of the text starts no further line.
            if (next >= textEnd_)
                return true;
            while (wordCount < words_.size() && Low(words_[wordCount]) < end)
                ++wordCount;
            lines_.push_back(Pair(next, static_cast<uint32_t>(wordCount)));
        }
    }
}
#else
bool TWordReader::SplitLinesQuickly()
{
    return false;
}
#endif

void TWordReader::EnterLine(size_t line)
{
    currentLine_ = line;
    if (Eof()) {
        nextWord_ = lineWordsEnd_ = words_.size();
        return;
    }
    nextWord_ = High(lines_[line]);
    lineWordsEnd_ = line + 1 < lines_.size() ? High(lines_[line + 1]) : words_.size();
}

size_t TWordReader::WordsLeft() const
{
    if (Eof())
        return 0;
    return words_.size() - nextWord_;
}

inline std::string_view TWordReader::NextWord()
{
    if (nextWord_ == lineWordsEnd_)
        EnterNextLineForWord();
    const TOffsetPair word = words_[nextWord_++];
    return std::string_view(text_.get() + Low(word), High(word) - Low(word));
}

void TWordReader::EnterNextLineForWord()
{
    if (Eof())
        throw EInOutError(IncompleteMessage);
    EnterLine(currentLine_ + 1);
    if (Eof())
        throw EInOutError(IncompleteMessage);
    // Only an empty or blank line can have no word here.
    if (nextWord_ == lineWordsEnd_)
        throw EInOutError(IncompleteMessage);
}

void TWordReader::FailConversion(const char* expected) const
{
    // The position has already moved past the word, so it is the word's own
    // 1-based place in its line.
    throw EInOutError("Error on Line " + std::to_string(currentLine_ + 1) + " Item " +
                      std::to_string(nextWord_ - High(lines_[currentLine_])) + "\r" + expected);
}

int32_t TWordReader::ReadInteger()
{
    std::string_view word = NextWord();
    // Plain digits, the usual form: up to nine always fit.
    const char* digit = word.data();
    const char* const end = digit + word.size();
    const bool negative = digit != end && *digit == '-';
    if (digit != end && (*digit == '-' || *digit == '+'))
        ++digit;
    if (digit != end && end - digit <= 9) {
        int32_t whole = 0;
        for (; digit != end; ++digit) {
            const unsigned digitValue = static_cast<unsigned char>(*digit) - unsigned('0');
            if (digitValue > 9)
                break;
            whole = whole * 10 + static_cast<int32_t>(digitValue);
        }
        if (digit == end)
            return negative ? -whole : whole;
    }
    // Also 12.0 and 3e2, as long as the value is whole and fits.
    long double value;
    if (!ParseDecimal(word, value, '.') || !(value >= -2147483648.0L && value <= 2147483647.0L) ||
        value != static_cast<long double>(static_cast<int64_t>(value)))
        FailConversion("An integer was expected but not found.");
    return static_cast<int32_t>(value);
}

long double TWordReader::ReadFloat()
{
    std::string_view word = NextWord();
    long double value;
    if (ReadPlainDecimal(word, value))
        return value;
    return ReadOtherFloat(word);
}

long double TWordReader::ReadOtherFloat(std::string_view word) const
{
    // '.' whatever the system's separator; "nan" and "inf" are no numbers.
    long double value;
    if (!ParseDecimal(word, value, '.'))
        FailConversion("A floating point number was expected but not found.");
    return value;
}

std::string TWordReader::ReadLine()
{
    if (Eof())
        throw EInOutError(IncompleteMessage);
    const char* text = text_.get();
    const size_t begin = Low(lines_[currentLine_]);
    size_t end = begin;
    // The stop mark past the text ends the last line.
    while (!(ClassOf(text[end]) & LineEnd))
        ++end;
    EnterLine(currentLine_ + 1);
    return std::string(text + begin, end - begin);
}
