#pragma once

// Whole files as bytes and texts as lines, for the project tests and the
// stand-in engine. No test framework here: the engine library includes it.

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Splits at CR LF only, so that a lone CR or LF written by mistake shows up
// inside a line; a last line without its CR LF is kept.
inline Lines SplitLines(const std::string& text) {
    Lines lines;
    size_t begin = 0;
    for (size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
        lines.push_back(text.substr(begin, end - begin));
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

// Splits at LF, dropping a CR before it: for texts whose line ends are not
// what is being checked.
inline Lines SplitLinesAnyEnd(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::string JoinLines(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

inline Lines Words(const std::string& line) {
    std::istringstream stream(line);
    return Lines(std::istream_iterator<std::string>(stream), {});
}
