#include "core/tables/word_reader.h"

#include "core/tables/number_format.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const IncompleteMessage = "This file either invalid or incomplete.";

// Code 26 (Ctrl-Z) ends the text of a file, as older editors wrote it.
const char EndOfTextMark = '\x1A';

std::string ReadWholeFile(const std::string& fileName)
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

    std::string text(capacity, '\0');
    size_t used = 0;
    for (;;) {
        if (used == text.size())
            text.resize(text.size() * 2);
        ssize_t count = ::read(handle, &text[used], text.size() - used);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(std::strerror(errno));
        }
        if (count == 0)
            break;
        used += static_cast<size_t>(count);
    }
    text.resize(used);
    return text;
}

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

TWordReader::TWordReader(const std::string& fileName) : text_(ReadWholeFile(fileName))
{
    const void* mark = std::memchr(text_.data(), EndOfTextMark, text_.size());
    size_t textEnd = mark ? static_cast<size_t>(static_cast<const char*>(mark) - text_.data())
                          : text_.size();
    if (textEnd >= UINT32_MAX)
        throw EInOutError(std::strerror(EFBIG));
    textEnd_ = static_cast<uint32_t>(textEnd);
    SplitLines();
}

void TWordReader::SplitLines()
{
    const char* text = text_.data();
    // Reserved, not touched: the pages cost nothing until words fill them.
    words_.reserve(textEnd_ / 2 + 1);
    lines_.reserve(textEnd_ / 32 + 1);
    // At least one line, so an empty file has one empty line; a line end at
    // the very end of the text starts no further line.
    uint32_t position = 0;
    do {
        lines_.push_back({position, static_cast<uint32_t>(words_.size())});
        for (;;) {
            while (position < textEnd_ && (ClassOf(text[position]) & Separator))
                ++position;
            if (position == textEnd_ || (ClassOf(text[position]) & LineEnd))
                break;
            words_.push_back(position);
            while (position < textEnd_ && !(ClassOf(text[position]) & WordEnd))
                ++position;
        }
        if (position < textEnd_) {
            if (text[position] == '\r' && position + 1 < textEnd_ && text[position + 1] == '\n')
                position += 2;
            else
                position += 1;
        }
    } while (position < textEnd_);
}

size_t TWordReader::WordCount(size_t line) const
{
    size_t end = line + 1 < lines_.size() ? lines_[line + 1].firstWord : words_.size();
    return end - lines_[line].firstWord;
}

size_t TWordReader::WordsLeft() const
{
    if (Eof())
        return 0;
    return words_.size() - (lines_[currentLine_].firstWord + nextWord_);
}

std::string_view TWordReader::NextWord()
{
    if (Eof())
        throw EInOutError(IncompleteMessage);
    size_t wordCount = WordCount(currentLine_);
    if (nextWord_ == wordCount) {
        ++currentLine_;
        nextWord_ = 0;
        if (Eof())
            throw EInOutError(IncompleteMessage);
        wordCount = WordCount(currentLine_);
    }
    // Only an empty or blank line can have no word here.
    if (nextWord_ >= wordCount)
        throw EInOutError(IncompleteMessage);

    const char* text = text_.data();
    size_t begin = words_[lines_[currentLine_].firstWord + nextWord_];
    size_t end = begin;
    while (end < textEnd_ && !(ClassOf(text[end]) & WordEnd))
        ++end;
    // The line's own end is trimmed of every code up to 32, so the last word
    // loses those it ends with; other words keep them.
    if (nextWord_ + 1 == wordCount) {
        while (static_cast<unsigned char>(text[end - 1]) <= 32)
            --end;
    }
    ++nextWord_;
    return std::string_view(text + begin, end - begin);
}

void TWordReader::FailConversion(const char* expected) const
{
    // The position has already moved past the word, so it is the word's own
    // 1-based place in its line.
    throw EInOutError("Error on Line " + std::to_string(currentLine_ + 1) + " Item " +
                      std::to_string(nextWord_) + "\r" + expected);
}

int32_t TWordReader::ReadInteger()
{
    std::string_view word = NextWord();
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
    size_t begin = lines_[currentLine_].lineBegin;
    size_t end = begin;
    while (end < textEnd_ && !(ClassOf(text_[end]) & LineEnd))
        ++end;
    ++currentLine_;
    nextWord_ = 0;
    return text_.substr(begin, end - begin);
}
