// The INI parser on any bytes: no crash, and what it writes back parses to
// the same text again; every integer it accepts is the one the text spells.
#include "fuzz/fuzzfile.h"
#include "core/inifile.h"

#include <charconv>
#include <cstdlib>

namespace {

// An independent reading of a decimal 32-bit integer: optional sign, digits only.
bool referenceInt(std::string text, int& result)
{
    if (!text.empty() && text[0] == '+') {
        text.erase(0, 1);
        if (!text.empty() && text[0] == '-')
            return false;
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, result);
    return error == std::errc() && stop == end && !text.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const IniFile ini(fuzzFolder().write("in.ini", data, size));
    const std::string text = ini.text();

    const std::string again = fuzzFolder().file("again.ini");
    FUZZ_CHECK(ini.save(again));
    const IniFile reread(again);
    FUZZ_CHECK(reread.text() == text);

    // Walk what was read back, section by section, key by key.
    std::string section;
    for (size_t line = 0, next = 0; line < text.size(); line = next + 1) {
        next = text.find('\n', line);
        const std::string entry = text.substr(line, next - line);
        if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
            section = entry.substr(1, entry.size() - 2);
            continue;
        }
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = entry.substr(0, equals);
        const std::string value = entry.substr(equals + 1);
        int expected = 0;
        const bool valid = referenceInt(value, expected);
        // Two defaults: a value that fails gives each of them back.
        const int first = reread.getInt(section, key, 7);
        const int second = reread.getInt(section, key, -7);
        if (valid) {
            FUZZ_CHECK(first == expected && second == expected);
        } else {
            FUZZ_CHECK(first == 7 && second == -7);
        }
    }
    return 0;
}
