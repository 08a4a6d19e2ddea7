// Whole-file reading as lines, for the INI parser and the shader sources.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lines of the file without their line ends; a line ends at LF, CR LF or a
// lone CR, and a last line without an end is kept. An error while opening
// or reading is logged at WTF and the lines read so far are returned (none
// for a missing file). A file longer than maxBytes is refused as a whole
// (logged at WTF, no lines): a settings file is never that big, and a huge
// or endless file must not stall the start.
std::vector<std::string> readTextFile(const std::string& fileName, size_t maxBytes = static_cast<size_t>(-1));
