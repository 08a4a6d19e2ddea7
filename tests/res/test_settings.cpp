#include "res/settings.h"
#include "scene/wormcolours.h"
#include "support/referencefiles.h"

#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from the defaults, whatever ran before in this process.
        settings::loadSettings(dir.file("absent.ini"));
    }

    // Loads the bytes as the settings file and saves it straight back, as the game does at start.
    std::string loadAndSave(const std::string& bytes)
    {
        writeFileBytes(ini, bytes);
        settings::loadSettings(ini);
        settings::saveSettings(ini);
        return readFileBytes(ini);
    }

    TempDir dir;
    std::string ini = dir.file("orbivex.ini");
};

TEST_F(SettingsTest, FirstStartWritesTheCompleteDefaultFile)
{
    settings::loadSettings(ini);
    settings::saveSettings(ini);
    EXPECT_EQ(EXPECTED_DEFAULT_SETTINGS, readFileBytes(ini));
    EXPECT_EQ(std::vector<std::string>{"orbivex.ini"}, [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }()) << "no temporary file is left beside the settings";
}

TEST_F(SettingsTest, TablesHoldTheValuesTheMenusShow)
{
    EXPECT_STREQ("Auto res.", settings::RESOLUTIONS[0].label);
    EXPECT_EQ(-1, settings::RESOLUTIONS[0].width);
    EXPECT_STREQ("1368 x 768", settings::RESOLUTIONS[7].label);
    EXPECT_EQ(1368, settings::RESOLUTIONS[7].width);
    EXPECT_EQ(1200, settings::RESOLUTIONS[12].height);
    EXPECT_FLOAT_EQ(0.7f, settings::GAMMAS[settings::gammaModifier]);
    EXPECT_FLOAT_EQ(1.5f, settings::GAMMAS[10]);
    const vec4 second = PLAYER_COLORS[1];
    EXPECT_FLOAT_EQ(1.0f, second.x);
    EXPECT_FLOAT_EQ(119.0f / 255.0f, second.y);
    EXPECT_FLOAT_EQ(228.0f / 255.0f, second.z);
    EXPECT_FLOAT_EQ(1.0f, second.w);
    EXPECT_FLOAT_EQ(87.0f / 255.0f, PLAYER_COLORS[4].z);
}

TEST_F(SettingsTest, PartialFileKeepsDefaultsDropsUnknownKeysAndKeepsIa)
{
    const std::string saved = loadAndSave(
        "; my comment\n"
        "[sound]\n"
        "music=3\n"
        "volume=11\n"
        "[game]\n"
        "ia=5\n"
        "[extra]\n"
        "x=1\n"
        "[controls]\n"
        "player2left=119\n"
        "[graphics]\n"
        "useHDR=false\n");
    EXPECT_EQ(3, settings::musicVolume);
    EXPECT_EQ(7, settings::fxVolume);
    EXPECT_EQ(5, settings::ia);
    EXPECT_EQ(119, settings::playerLeftKey[2]);
    EXPECT_EQ(108, settings::playerRightKey[2]);
    EXPECT_FALSE(settings::useHDR);
    EXPECT_TRUE(settings::fullscreen);

    std::string expected = EXPECTED_DEFAULT_SETTINGS;
    auto replace = [&](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    replace("music=7", "music=3");
    replace("ia=3", "ia=5");
    replace("player2left=106", "player2left=119");
    replace("useHDR=true", "useHDR=false");
    EXPECT_EQ(expected, saved);
}

TEST_F(SettingsTest, ValuesOutsideTheirRangesAreBroughtBack)
{
    const struct {
        const char* line;
        const char* section;
        int* variable;
        int expected;
    } cases[] = {
        {"resolution=13", "graphics", &settings::resolution, 0},
        {"resolution=-1", "graphics", &settings::resolution, 0},
        {"resolution=12", "graphics", &settings::resolution, 12},
        {"gammaModifier=11", "graphics", &settings::gammaModifier, 10},
        {"gammaModifier=-4", "graphics", &settings::gammaModifier, 0},
        {"music=99", "sound", &settings::musicVolume, 10},
        {"music=-1", "sound", &settings::musicVolume, 0},
        {"soundfx=11", "sound", &settings::fxVolume, 10},
        {"soundfx=0", "sound", &settings::fxVolume, 0},
        // The keyboard treats codes it has no entry for as never down.
        {"player0left=999", "controls", &settings::playerLeftKey[0], 999},
        {"player3right=-5", "controls", &settings::playerRightKey[3], -5},
        {"computers=4", "match", &settings::computers, 3},
        {"computers=-1", "match", &settings::computers, 0},
        {"computers=2", "match", &settings::computers, 2},
        {"computers=two", "match", &settings::computers, 0},
    };
    for (const auto& c : cases) {
        writeFileBytes(ini, std::string("[") + c.section + "]\n" + c.line + "\n");
        settings::loadSettings(ini);
        EXPECT_EQ(c.expected, *c.variable) << c.line;
    }
}

// A file written before the match settings existed loads with no computer
// worm and the HUD off, and keeps its four sections byte for byte; the new
// section follows them.
TEST_F(SettingsTest, AFileWithoutTheMatchSectionLoadsWithoutComputers)
{
    settings::computers = 3;
    settings::hud = true;
    const std::string saved = loadAndSave(EXPECTED_BASE_SETTINGS);
    EXPECT_EQ(0, settings::computers);
    EXPECT_FALSE(settings::hud);
    EXPECT_EQ(EXPECTED_DEFAULT_SETTINGS, saved);
    EXPECT_EQ(0u, saved.find(EXPECTED_BASE_SETTINGS));

    // Where a hand-edited file put the section first, it is still read, and
    // the four base sections go back in front of it.
    const std::string moved = loadAndSave(std::string("[match]\ncomputers=2\n") + EXPECTED_BASE_SETTINGS);
    EXPECT_EQ(2, settings::computers);
    EXPECT_EQ(0u, moved.find(EXPECTED_BASE_SETTINGS));
    EXPECT_NE(std::string::npos, moved.find("[match]\ncomputers=2\n"));

    // The HUD's switch goes after the number of computers.
    const std::string withHud = loadAndSave("[match]\nhud=true\n");
    EXPECT_TRUE(settings::hud);
    EXPECT_EQ(0u, withHud.find(EXPECTED_BASE_SETTINGS));
    EXPECT_EQ("[match]\ncomputers=0\nhud=true\n\n", withHud.substr(std::string(EXPECTED_BASE_SETTINGS).size()));
}

TEST_F(SettingsTest, GarbageGivesDefaultsAndIsRewrittenComplete)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 7919) % 256));
    settings::musicVolume = 4;
    EXPECT_EQ(EXPECTED_DEFAULT_SETTINGS, loadAndSave(binary));
    EXPECT_EQ(7, settings::musicVolume);
}

// A file too large to read whole still holds the player's settings: they are
// used, and the file itself is kept beside the new one.
TEST_F(SettingsTest, OversizedFileKeepsItsSettingsAndIsKeptAsBackup)
{
    const std::string enormous = "[sound]\nmusic=1\n[game]\nhumans=4\n" + std::string(2 << 20, ';') + "\n[graphics]\ngammaModifier=9\n";
    LogCapture log;
    const std::string saved = loadAndSave(enormous);
    EXPECT_EQ(1, settings::musicVolume);
    EXPECT_EQ(4, settings::humans);
    EXPECT_EQ(2, settings::gammaModifier) << "lines past the limit are not read";
    EXPECT_NE(std::string::npos, saved.find("music=1\n"));
    EXPECT_TRUE(readFileBytes(ini + ".bak") == enormous) << "the old file kept whole";
    EXPECT_EQ(1, log.count(Logger::WTF, ini + " could not be read whole"));
    EXPECT_EQ(1, log.count(Logger::WTF, "The old " + ini + " is kept as " + ini + ".bak"));

    // The backup is made once: the next save of the same run leaves it alone.
    settings::musicVolume = 5;
    settings::saveSettings(ini);
    EXPECT_TRUE(readFileBytes(ini + ".bak") == enormous) << "the old file kept whole";
    EXPECT_NE(std::string::npos, readFileBytes(ini).find("music=5\n"));
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileGivesDefaultsAndAWarning)
{
    std::filesystem::create_directory(ini);
    LogCapture log;
    settings::musicVolume = 4;
    settings::loadSettings(ini);
    EXPECT_EQ(7, settings::musicVolume);
    settings::saveSettings(ini);
    EXPECT_EQ(1, log.count(Logger::WTF, "Cannot replace " + ini));
    EXPECT_FALSE(std::filesystem::exists(ini + ".tmp"));
}

TEST_F(SettingsTest, SaveReplacesTheFileInsteadOfRewritingIt)
{
    writeFileBytes(ini, "[sound]\nmusic=1\n");
    // A second name for the old file: rewriting in place would change it too.
    ASSERT_EQ(0, ::link(ini.c_str(), dir.file("old.ini").c_str()));
    settings::saveSettings(ini);
    EXPECT_EQ(EXPECTED_DEFAULT_SETTINGS, readFileBytes(ini));
    EXPECT_EQ("[sound]\nmusic=1\n", readFileBytes(dir.file("old.ini")));
}

// Where the settings cannot be written the log often cannot be either:
// standard error says it too.
TEST_F(SettingsTest, UnwritableFolderIsLoggedAndSaidOnStandardError)
{
    LogCapture log;
    writeFileBytes(dir.file("plainfile"), "");
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(settings::saveSettings(dir.file("plainfile/orbivex.ini")));
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1u, log.at(Logger::WTF).size());
    EXPECT_EQ(1, log.count(Logger::WTF, "plainfile/orbivex.ini.tmp"));
    EXPECT_EQ("Orbivex: settings not saved: " + log.at(Logger::WTF).at(0) + "\n", stderrText);
}

TEST_F(SettingsTest, ReadOnlyFolderIsLoggedAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    writeFileBytes(ini, "[sound]\nmusic=1\n");
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    LogCapture log;
    settings::saveSettings(ini);
    EXPECT_EQ(1u, log.at(Logger::WTF).size());
    EXPECT_EQ("[sound]\nmusic=1\n", readFileBytes(ini));
}

} // namespace
