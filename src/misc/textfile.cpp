/*
 * Reads a file in blocks and cuts it into lines. readTextFile() feeds each block to a
 * LineSplitter, which appends finished lines to the result and carries an unfinished one over to
 * the next block. finish() must come after the last block to release a final line without an end;
 * it is left out when the size limit cut the text.
 */
#include "misc/textfile.h"

#include "misc/format.h"
#include "misc/logger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Splits text at LF, CR LF and lone CR; a CR at the very end of a chunk
// may be followed by the LF of the next one, so the state carries over.
class LineSplitter {
public:
    explicit LineSplitter(std::vector<std::string>& lines) : lines_(lines) {}

    void feed(const char* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            const char c = data[i];
            // The CR has already ended this line, so "a\r\nb" gives "a" and "b" without an empty
            // line between them.
            if (afterCr_ && c == '\n') {
                afterCr_ = false;
                continue;
            }
            afterCr_ = false;
            if (c == '\n' || c == '\r') {
                endLine();
                afterCr_ = (c == '\r');
            } else {
                current_.push_back(c);
                pending_ = true;
            }
        }
    }

    void finish()
    {
        // Nothing is pending right after a line end, so a file ending in one gains no extra empty
        // line.
        if (pending_)
            endLine();
    }

private:
    void endLine()
    {
        lines_.push_back(current_);
        current_.clear();
        pending_ = false;
    }

    std::vector<std::string>& lines_;
    std::string current_;
    bool pending_ = false;
    bool afterCr_ = false;
};

void logFailure(const std::string& fileName, const char* what, int error)
{
    FileLogger::instance().log(Logger::WTF, strFormat("Cannot %s %s: %s", what, fileName.c_str(), std::strerror(error)));
}

} // namespace

std::vector<std::string> readTextFile(const std::string& fileName, size_t maxBytes, TextRead* outcome)
{
    TextRead ignored;
    TextRead& result = outcome ? *outcome : ignored;
    std::vector<std::string> lines;
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) {
        logFailure(fileName, "open", errno);
        result = TextRead::NOT_OPENED;
        return lines;
    }
    LineSplitter splitter(lines);
    char buffer[8192];
    size_t total = 0;
    bool tooLarge = false;
    for (;;) {
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        // total never exceeds maxBytes, so the unsigned subtraction cannot wrap. A file of exactly
        // maxBytes still counts as whole.
        if (got > maxBytes - total) {
            // The lines that end within the limit are kept, the cut one is not.
            splitter.feed(buffer, maxBytes - total);
            tooLarge = true;
            break;
        }
        total += got;
        splitter.feed(buffer, got);
        // A short block means end of file or a read error; ferror() below tells which.
        if (got < sizeof buffer)
            break;
    }
    // Saved before fclose(), which may change errno.
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    result = TextRead::WHOLE;
    if (tooLarge) {
        FileLogger::instance().log(Logger::WTF, strFormat("Cannot read %s: larger than %zu bytes, only its first lines were read",
                                                          fileName.c_str(), maxBytes));
        result = TextRead::CUT_SHORT;
        return lines;
    }
    // Runs after a read error too, so the partial last line is kept in that case.
    splitter.finish();
    if (error != 0) {
        logFailure(fileName, "read", error);
        result = TextRead::CUT_SHORT;
    }
    return lines;
}
