// The settings loader on any file: the values it gives stay within the menus'
// ranges, and what it saves loads back to the very same values.
#include "fuzz/fuzzfile.h"
#include "core/textfile.h"
#include "res/settings.h"

#include <array>
#include <tuple>

namespace {

std::string fileText(const std::string& path)
{
    std::string text;
    for (const std::string& line : readTextFile(path))
        text += line + "\n";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string saved = fuzzFolder().file("orbivex.ini");
    Settings settings;
    settings.load(fuzzFolder().write("in.ini", data, size));
    for (const SettingRow& row : settingRows()) {
        const int value = settings.get(row.setting);
        FUZZ_CHECK(value >= row.lo && value <= row.hi);
    }
    // Every steering key is a key of its own.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
            FUZZ_CHECK(settings.get(static_cast<Setting>(static_cast<int>(Setting::LEFT_KEY_1) + a))
                       != settings.get(static_cast<Setting>(static_cast<int>(Setting::LEFT_KEY_1) + b)));

    settings.save(saved);
    const std::string text = fileText(saved);
    Settings again;
    again.load(saved);
    for (const SettingRow& row : settingRows())
        FUZZ_CHECK(again.get(row.setting) == settings.get(row.setting));
    // Saving what was loaded from a saved file changes nothing.
    again.save(saved);
    FUZZ_CHECK(fileText(saved) == text);
    return 0;
}
