#include "core/tables/word_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const Incomplete = "This file either invalid or incomplete.";

// Each test writes its own file with exactly the given bytes.
class WordReaderTest : public ::testing::Test {
protected:
    std::string WriteFile(const std::string& bytes)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path path = std::filesystem::path(TEST_BINARY_DIR) /
            (std::string("word_reader_") + info->name() + ".txt");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.close();
        paths_.push_back(path);
        return path.string();
    }

    void TearDown() override
    {
        for (const auto& path : paths_)
            std::filesystem::remove(path);
    }

private:
    std::vector<std::filesystem::path> paths_;
};

template <typename Read>
std::string ErrorOf(Read read)
{
    try {
        read();
    } catch (const EInOutError& error) {
        return error.what();
    }
    return "(no error)";
}

std::string IntegerError(int line, int item)
{
    return "Error on Line " + std::to_string(line) + " Item " + std::to_string(item) +
           "\rAn integer was expected but not found.";
}

std::string FloatError(int line, int item)
{
    return "Error on Line " + std::to_string(line) + " Item " + std::to_string(item) +
           "\rA floating point number was expected but not found.";
}

TEST_F(WordReaderTest, EmptyFileHasOneEmptyLine)
{
    const std::string name = WriteFile("");
    TWordReader typed(name);
    EXPECT_FALSE(typed.Eof());
    EXPECT_EQ(ErrorOf([&] { typed.ReadInteger(); }), Incomplete);

    TWordReader lines(name);
    EXPECT_EQ(lines.ReadLine(), "");
    EXPECT_TRUE(lines.Eof());
    EXPECT_EQ(ErrorOf([&] { lines.ReadLine(); }), Incomplete);
    EXPECT_EQ(ErrorOf([&] { lines.ReadFloat(); }), Incomplete);
}

TEST_F(WordReaderTest, TypedReadsCrossLineEndsButStayOnTheLastLine)
{
    TWordReader reader(WriteFile("5 6\r\n7\r\n"));
    EXPECT_EQ(reader.WordsLeft(), 3u);
    EXPECT_EQ(reader.ReadInteger(), 5);
    EXPECT_EQ(reader.ReadInteger(), 6);
    EXPECT_EQ(reader.WordsLeft(), 1u);
    EXPECT_EQ(reader.ReadInteger(), 7);
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(reader.WordsLeft(), 0u);
    EXPECT_EQ(ErrorOf([&] { reader.ReadInteger(); }), Incomplete);
}

TEST_F(WordReaderTest, ReadLineReturnsTheWholeCurrentLine)
{
    TWordReader reader(WriteFile("Title\r\n3 4.5\r\n  Indented\ttitle \r\n1 2 3\r\nlast"));
    EXPECT_EQ(reader.ReadLine(), "Title");
    EXPECT_EQ(reader.ReadInteger(), 3);
    EXPECT_EQ(reader.ReadFloat(), 4.5L);
    // The line of the words just read, not the one after it.
    EXPECT_EQ(reader.ReadLine(), "3 4.5");
    EXPECT_EQ(reader.ReadLine(), "  Indented\ttitle ");
    EXPECT_EQ(reader.ReadInteger(), 1);
    EXPECT_EQ(reader.ReadLine(), "1 2 3");
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(reader.ReadLine(), "last");
    EXPECT_TRUE(reader.Eof());
}

TEST_F(WordReaderTest, ConversionErrorsNameLineAndItemAndSkipTheWord)
{
    const std::string name = WriteFile("1 2\r\n3 4\r\n5 x 6\r\n");
    struct Case {
        bool asInteger;
        std::string message;
    };
    const Case cases[] = {{true, IntegerError(3, 2)}, {false, FloatError(3, 2)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asInteger ? "integer" : "real");
        TWordReader reader(name);
        for (int i = 0; i < 5; ++i)
            reader.ReadInteger();
        EXPECT_EQ(ErrorOf([&] {
                      if (c.asInteger)
                          reader.ReadInteger();
                      else
                          reader.ReadFloat();
                  }),
                  c.message);
        EXPECT_EQ(reader.ReadInteger(), 6);
    }
}

TEST_F(WordReaderTest, LineWithoutWordsStopsTypedReads)
{
    const char* const files[] = {"1\r\n\r\n2\r\n", "1\r\n \t \r\n2\r\n"};
    for (const char* bytes : files) {
        SCOPED_TRACE(bytes);
        TWordReader reader(WriteFile(bytes));
        EXPECT_EQ(reader.WordsLeft(), 2u);
        EXPECT_EQ(reader.ReadInteger(), 1);
        EXPECT_EQ(ErrorOf([&] { reader.ReadInteger(); }), Incomplete);
    }
}

TEST_F(WordReaderTest, RunsOfBlanksAndTabsSeparateLikeOneBlank)
{
    const char* const lines[] = {
        "1 2 3",
        "   1   2 3   ",
        "\t1\t\t2 \t 3\t",
        "1 \x01\x0b 2\t3\x0b",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(::testing::PrintToString(std::string(line)));
        TWordReader reader(WriteFile(line));
        EXPECT_EQ(reader.ReadInteger(), 1);
        EXPECT_EQ(reader.ReadInteger(), 2);
        EXPECT_EQ(reader.ReadInteger(), 3);
        EXPECT_EQ(reader.WordsLeft(), 0u);
        EXPECT_EQ(ErrorOf([&] { reader.ReadInteger(); }), Incomplete);
    }
}

TEST_F(WordReaderTest, LineEndsAndEndOfTextMark)
{
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\x1a", {"a"}},
        {"\x1a", {""}},
        {"a\r\n\x1a" "b\r\n", {"a"}},
        {"a\x1a\r\nb", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
        TWordReader reader(WriteFile(c.bytes));
        std::vector<std::string> lines;
        while (!reader.Eof())
            lines.push_back(reader.ReadLine());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(WordReaderTest, IntegerForms)
{
    struct Case {
        const char* word;
        bool valid;
        int32_t value;
    };
    const Case cases[] = {
        {"7", true, 7},
        {"+7", true, 7},
        {"-7", true, -7},
        {"-0", true, 0},
        {"00000000007", true, 7},
        {"12.0", true, 12},
        {"3e2", true, 300},
        {"3E+2", true, 300},
        {"30e-1", true, 3},
        {"5e", true, 5},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"9999999999", false, 0},
        {"1e10", false, 0},
        {"2.5", false, 0},
        {"3e-1", false, 0},
        {"12a", false, 0},
        {"1,5", false, 0},
        {"0x10", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-", false, 0},
        {"1\xe9", false, 0},     // a Windows-1252 letter, not a separator
        {"1\x0b" "2", false, 0},  // only blanks and tabs end a word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        TWordReader reader(WriteFile(std::string("0 ") + c.word + "\r\n"));
        reader.ReadInteger();
        if (c.valid)
            EXPECT_EQ(reader.ReadInteger(), c.value);
        else
            EXPECT_EQ(ErrorOf([&] { reader.ReadInteger(); }), IntegerError(1, 2));
    }
}

TEST_F(WordReaderTest, RealForms)
{
    struct Case {
        const char* word;
        bool valid;
        long double value;
    };
    const Case cases[] = {
        {"4.5", true, 4.5L},
        {"-1.25e3", true, -1250.0L},
        {"1E+2", true, 100.0L},
        {"5e", true, 5.0L},
        {"5e-", true, 5.0L},
        {"0.1", true, 0.1L},
        {"3.14159265358979323846", true, 3.14159265358979323846L},
        {"1,5", false, 0},
        {"5ee", false, 0},
        {"1.2.3", false, 0},
        {"e5", false, 0},
        {"x", false, 0},
        {"1e5000", false, 0},
        {"nan", false, 0},
        {"NaN", false, 0},
        {"inf", false, 0},
        {"-inf", false, 0},
        {"infinity", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        TWordReader reader(WriteFile(std::string("\r\n\r\n") + c.word));
        reader.ReadLine();
        reader.ReadLine();
        if (c.valid)
            EXPECT_EQ(reader.ReadFloat(), c.value);
        else
            EXPECT_EQ(ErrorOf([&] { reader.ReadFloat(); }), FloatError(3, 1));
    }
}

TEST_F(WordReaderTest, WordsLeftCountsToTheEndOfTheFile)
{
    TWordReader reader(WriteFile("1 2\r\n\r\n3 4 5\r\n"));
    EXPECT_EQ(reader.WordsLeft(), 5u);
    reader.ReadInteger();
    EXPECT_EQ(reader.WordsLeft(), 4u);
    // Leaving a line drops the words of it not yet read.
    reader.ReadLine();
    EXPECT_EQ(reader.WordsLeft(), 3u);
    reader.ReadLine();
    reader.ReadLine();
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.WordsLeft(), 0u);
}

TEST_F(WordReaderTest, UnreadableFileRaisesTheSystemText)
{
    struct Case {
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {(std::filesystem::path(TEST_BINARY_DIR) / "no_such_file.txt").string(),
         "No such file or directory"},
        {TEST_BINARY_DIR, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf([&] { TWordReader reader(c.name); }), c.message);
    }
}

} // namespace
