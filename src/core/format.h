// printf-style formatting into a std::string, for log lines and error texts.
#pragma once

#include <string>

std::string strFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
