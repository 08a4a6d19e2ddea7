// Whole-file reading as lines, for the INI parser and the shader sources.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How far readTextFile got.
enum class TextRead {
    WHOLE,      // every byte of the file
    NOT_OPENED, // nothing: the file is missing or cannot be opened
    CUT_SHORT,  // a read error or the size limit stopped it part-way
};

// Lines of the file without their line ends; a line ends at LF, CR LF or a
// lone CR, and a last line without an end is kept. An error while opening
// or reading is logged at WTF and the lines read so far are returned (none
// for a missing file). Reading stops after maxBytes (logged at WTF): the
// complete lines within them are returned, so that a huge or endless file
// cannot stall the start. `outcome`, when given, says how far it got.
std::vector<std::string> readTextFile(const std::string& fileName, size_t maxBytes = static_cast<size_t>(-1),
                                      TextRead* outcome = nullptr);

// The bytes behind readTextFile's lines, read and logged alike: after a read
// error the bytes read so far, and for a file over maxBytes the bytes up to
// the last line end within them. forEachLine splits them into those lines.
std::string readTextBytes(const std::string& fileName, size_t maxBytes = static_cast<size_t>(-1),
                          TextRead* outcome = nullptr);

// Calls line(std::string_view) for each line of text, split as readTextFile
// splits a file; the views point into text.
template <class Line>
void forEachLine(std::string_view text, Line&& line)
{
    const size_t size = text.size();
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        line(text.substr(start, i - start));
        if (c == '\r' && i + 1 < size && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        line(text.substr(start));
}
