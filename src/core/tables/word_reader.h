#pragma once

// Reads a plain-text file once, whole, and hands it out as words separated by
// blanks or tabs, with typed reads, and as whole lines.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The one exception kind of file reading: the data-, stage- and plot-file
// readers catch exactly this, so every read failure must be one.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(const std::string& message) : std::runtime_error(message) {}
};

class TWordReader {
public:
    // Reads the whole file and closes it; raises EInOutError with the
    // system's text when the file cannot be opened or read.
    explicit TWordReader(const std::string& fileName);

    // True once every line, the last included, has been left.
    bool Eof() const { return currentLine_ == lines_.size(); }

    // The typed reads go on to the next line only when they need its first
    // word, so after the last word of a line that line is still current.
    int32_t ReadInteger();
    // '.' is the decimal point whatever the system's setting.
    long double ReadFloat();
    // The current line as written (blanks kept, line end removed), even when
    // some of its words have been read; the following line becomes current.
    std::string ReadLine();

    // The words from the read position to the end of the file, in O(1).
    // An upper bound of what the typed reads can still deliver: they stop at
    // the first line without words.
    size_t WordsLeft() const;

private:
    // One line of the file; its words run up to the next line's first word.
    struct TWordContainer {
        uint32_t lineBegin;
        uint32_t firstWord;
    };

    void SplitLines();
    size_t WordCount(size_t line) const;
    std::string_view NextWord();
    [[noreturn]] void FailConversion(const char* expected) const;

    // Offsets into text_ are 32 bits wide to keep the index small; files of
    // 4 GiB and more are refused.
    std::string text_;
    uint32_t textEnd_ = 0;
    std::vector<TWordContainer> lines_;
    std::vector<uint32_t> words_;  // where each word begins
    size_t currentLine_ = 0;
    size_t nextWord_ = 0;
};
