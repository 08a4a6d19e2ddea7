// The program's fatal internal error: a broken invariant or a GL error.
// Nothing catches it but the entry point, which ends the program.
#pragma once

#include <stdexcept>
#include <string>

class AssertError : public std::logic_error {
public:
    explicit AssertError(const std::string& what) : std::logic_error(what) {}
};

#define ORBIVEX_STRINGIFY2(x) #x
#define ORBIVEX_STRINGIFY(x) ORBIVEX_STRINGIFY2(x)
#define ORBIVEX_ASSERT(cond)                                                                        \
    do {                                                                                            \
        if (!(cond))                                                                                \
            throw AssertError(__FILE__ ":" ORBIVEX_STRINGIFY(__LINE__) ": assertion failed: " #cond); \
    } while (false)
