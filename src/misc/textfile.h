// Whole-file reading as lines, for the INI parser and the shader sources.
#pragma once

#include <cstddef>
#include <string>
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
