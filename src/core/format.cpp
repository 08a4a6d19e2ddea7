/*
 * Formats in two passes: the first measures the text, the second writes it.
 */
#include "core/format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string strFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy. An error or empty text yields an
    // empty string.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string result;
    if (size > 0) {
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
        result.assign(buffer.data(), static_cast<size_t>(size));
    }
    va_end(args);
    return result;
}
