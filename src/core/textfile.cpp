#include "core/textfile.h"

#include "core/format.h"
#include "core/logger.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

void logFailure(const std::string& fileName, const char* what, int error)
{
    FileLogger::instance().log(Logger::WTF, strFormat("Cannot %s %s: %s", what, fileName.c_str(), std::strerror(error)));
}

// Bytes read at a time: a file of unknown size (a pipe, a device) is read
// in steps, and no further than one step past the limit.
constexpr size_t READ_STEP = 64 * 1024;

} // namespace

std::string readTextBytes(const std::string& fileName, size_t maxBytes, TextRead* outcome)
{
    TextRead ignored;
    TextRead& result = outcome ? *outcome : ignored;
    std::string bytes;
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) {
        logFailure(fileName, "open", errno);
        result = TextRead::NOT_OPENED;
        return bytes;
    }
    // A regular file's size saves growing the buffer step by step.
    struct stat status;
    if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode))
        bytes.reserve(std::min(static_cast<size_t>(status.st_size), maxBytes) + READ_STEP);
    size_t total = 0;
    for (;;) {
        bytes.resize(total + READ_STEP);
        const size_t got = std::fread(&bytes[total], 1, READ_STEP, file);
        total += got;
        if (got < READ_STEP || total > maxBytes)
            break;
    }
    const int error = std::ferror(file) ? errno : 0;
    bytes.resize(total);
    std::fclose(file);
    result = TextRead::WHOLE;
    if (total > maxBytes) {
        // The lines that end within the limit are kept, the cut one is not.
        const auto within = bytes.rend() - static_cast<std::ptrdiff_t>(maxBytes);
        const auto lastEnd = std::find_if(within, bytes.rend(), [](char c) { return c == '\n' || c == '\r'; });
        bytes.resize(static_cast<size_t>(bytes.rend() - lastEnd));
        FileLogger::instance().log(Logger::WTF, strFormat("Cannot read %s: larger than %zu bytes, only its first lines were read",
                                                          fileName.c_str(), maxBytes));
        result = TextRead::CUT_SHORT;
        return bytes;
    }
    if (error != 0) {
        logFailure(fileName, "read", error);
        result = TextRead::CUT_SHORT;
    }
    return bytes;
}

std::vector<std::string> readTextFile(const std::string& fileName, size_t maxBytes, TextRead* outcome)
{
    const std::string bytes = readTextBytes(fileName, maxBytes, outcome);
    std::vector<std::string> lines;
    forEachLine(bytes, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}
