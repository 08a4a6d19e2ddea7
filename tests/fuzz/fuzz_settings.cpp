// The settings loader on any file: the values it gives stay within the menus'
// ranges, and what it saves loads back to the very same values.
#include "fuzz/fuzzfile.h"
#include "core/textfile.h"
#include "res/settings.h"

#include <array>
#include <tuple>

namespace {

std::array<int, 4> keys(const int (&codes)[4])
{
    return {codes[0], codes[1], codes[2], codes[3]};
}

// Every stored setting, comparable as a whole.
auto storedSettings()
{
    using namespace settings;
    return std::make_tuple(resolution, fullscreen, usePostProcessing, useHDR, blurQuality, gammaModifier,
                           musicVolume, fxVolume, humans, ia, computers,
                           keys(playerLeftKey), keys(playerRightKey));
}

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
    settings::loadSettings(fuzzFolder().write("in.ini", data, size));
    const auto loaded = storedSettings();
    FUZZ_CHECK(settings::resolution >= 0 && settings::resolution < settings::RESOLUTION_COUNT);
    FUZZ_CHECK(settings::gammaModifier >= 0 && settings::gammaModifier <= settings::MAX_GAMMA_MODIFIER);
    FUZZ_CHECK(settings::musicVolume >= 0 && settings::musicVolume <= settings::MAX_VOLUME);
    FUZZ_CHECK(settings::fxVolume >= 0 && settings::fxVolume <= settings::MAX_VOLUME);

    settings::saveSettings(saved);
    const std::string text = fileText(saved);
    settings::loadSettings(saved);
    FUZZ_CHECK(storedSettings() == loaded);
    // Saving what was loaded from a saved file changes nothing.
    settings::saveSettings(saved);
    FUZZ_CHECK(fileText(saved) == text);
    return 0;
}
