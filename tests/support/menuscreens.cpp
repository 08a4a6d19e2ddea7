/*
 * Saves screenshots under the build folder and reads integers out of INI text for the end-to-end
 * tests.
 */
#include "support/menuscreens.h"

#include <cstdlib>
#include <filesystem>

void keepScreenshot(const Screenshot& shot, const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(ORBIVEX_BINARY_DIR) / "screenshots";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // An empty shot has size 0 x 0, which encodePNG would reject with an exception.
    if (!shot.empty())
        shot.save((folder / (name + ".png")).string());
}

int iniValue(const std::string& ini, const std::string& key)
{
    const std::string needle = "\n" + key + "=";
    // The added newline lets a key on the first line match and stops "key" matching inside
    // "otherkey". Sections are ignored: the first match wins.
    const size_t at = ("\n" + ini).find(needle);
    if (at == std::string::npos)
        return -1;
    // at counts the added newline, hence the -1: for "a=5" and key "a", 0 + 3 - 1 = 2, the index
    // of '5'.
    return std::atoi(ini.c_str() + at + needle.size() - 1);
}
