#pragma once

// Reads a plain-text file once, whole, and hands it out as words separated by
// blanks or tabs, with typed reads, and as whole lines.

#include <cstddef>
#include <cstdint>
#include <memory>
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
    // A pair of 32-bit offsets packed into one integer, so that the index is
    // filled by plain register stores. For a line: where it begins in text_
    // (low half) and its first word (high half); its words run up to the next
    // line's first word. For a word: where it begins and ends in text_; the
    // last word of a line ends before the codes up to 32 that the line's end
    // is trimmed of.
    using TOffsetPair = uint64_t;
    static TOffsetPair Pair(uint32_t low, uint32_t high) { return low | (TOffsetPair(high) << 32); }
    static uint32_t Low(TOffsetPair pair) { return static_cast<uint32_t>(pair); }
    static uint32_t High(TOffsetPair pair) { return static_cast<uint32_t>(pair >> 32); }

    void SplitLines();
    // True when the whole text was split; false when a line holds a code up to
    // 32 other than a blank, tab or line end, lines_.back() being that line.
    bool SplitLinesQuickly();
    // The byte loop, from the start of the line lines_.back().
    void SplitLinesFrom(uint32_t position);
    // Makes `line` current with none of its words handed out.
    void EnterLine(size_t line);
    std::string_view NextWord();
    // NextWord once the current line's words are used up: the next line, or
    // the end-of-data error.
    void EnterNextLineForWord();
    [[noreturn]] void FailConversion(const char* expected) const;
    // ReadFloat of a word that is no plain decimal number, apart so that the
    // usual case makes no calls.
    long double ReadOtherFloat(std::string_view word) const;

    // The file's bytes and some more: a stop mark for the splitting and room
    // for its 64-byte blocks and for the number reads' eight-byte loads.
    // Offsets are 32 bits wide to keep the index small; files of 4 GiB and
    // more are refused.
    std::unique_ptr<char[]> text_;
    uint32_t textEnd_ = 0;
    std::vector<TOffsetPair> lines_;
    std::vector<TOffsetPair> words_;
    size_t currentLine_ = 0;
    // The next word to hand out and the end of the current line's words, as
    // positions in words_.
    size_t nextWord_ = 0;
    size_t lineWordsEnd_ = 0;
};
