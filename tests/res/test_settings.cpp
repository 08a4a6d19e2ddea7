#include "res/settings.h"
#include "scene/wormcolours.h"
#include "support/referencefiles.h"

#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Loads the bytes as the settings file and saves it straight back, as the game does at start.
    std::string loadAndSave(const std::string& bytes)
    {
        writeFileBytes(ini, bytes);
        s = Settings();
        s.load(ini);
        s.save();
        return readFileBytes(ini);
    }

    TempDir dir;
    std::string ini = dir.file("orbivex.ini");
    Settings s;
};

TEST_F(SettingsTest, FirstStartWritesTheCompleteDefaultFile)
{
    s.load(ini);
    s.save();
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
    EXPECT_FLOAT_EQ(0.7f, settings::GAMMAS[s.gammaModifier()]);
    EXPECT_FLOAT_EQ(1.5f, settings::GAMMAS[10]);
    const vec4 second = PLAYER_COLORS[1];
    EXPECT_FLOAT_EQ(1.0f, second.x);
    EXPECT_FLOAT_EQ(119.0f / 255.0f, second.y);
    EXPECT_FLOAT_EQ(228.0f / 255.0f, second.z);
    EXPECT_FLOAT_EQ(1.0f, second.w);
    EXPECT_FLOAT_EQ(87.0f / 255.0f, PLAYER_COLORS[4].z);
}

// A window larger than the desktop takes the largest listed size that fits.
TEST(Resolutions, TheLargestThatFitsTheDesktop)
{
    const struct {
        int width, height, expected;
    } cases[] = {
        {1024, 768, 3},   // 1024 x 768 itself
        {1366, 768, 4},   // 1280 x 720 (1368 x 768 is 2 pixels too wide)
        {1280, 1024, 6},  // 1280 x 1024 over 1280 x 800
        {1920, 1080, 11}, // 1920 x 1080, not the taller 1920 x 1200
        {1680, 1000, 8},  // 1440 x 900
        {600, 400, 1},    // nothing fits: the smallest
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, settings::largestFittingResolution(c.width, c.height)) << c.width << "x" << c.height;
}

TEST_F(SettingsTest, PartialFileKeepsDefaultsKeepsIaAndBacksUpWhatItDrops)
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
    EXPECT_EQ(3, s.musicVolume());
    EXPECT_EQ(7, s.fxVolume());
    EXPECT_EQ(5, s.ia());
    EXPECT_EQ(119, s.get(Settings::leftKey(2)));
    EXPECT_EQ(108, s.get(Settings::rightKey(2)));
    EXPECT_FALSE(s.useHDR());
    EXPECT_TRUE(s.fullscreen());

    std::string expected = EXPECTED_DEFAULT_SETTINGS;
    auto replace = [&](const std::string& from, const std::string& to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    replace("music=7", "music=3");
    replace("ia=3", "ia=5");
    replace("player2left=106", "player2left=119");
    replace("useHDR=true", "useHDR=false");
    EXPECT_EQ(expected, saved);
    // The comment and the unknown lines are not in the new file, but kept.
    EXPECT_NE(std::string::npos, readFileBytes(ini + ".bak").find("; my comment\n"));
}

TEST_F(SettingsTest, ValuesOutsideTheirRangesAreBroughtBack)
{
    const struct {
        const char* line;
        const char* section;
        Setting setting;
        int expected;
    } cases[] = {
        {"resolution=13", "graphics", Setting::RESOLUTION, 0},
        {"resolution=-1", "graphics", Setting::RESOLUTION, 0},
        {"resolution=12", "graphics", Setting::RESOLUTION, 12},
        {"gammaModifier=11", "graphics", Setting::GAMMA, 10},
        {"gammaModifier=-4", "graphics", Setting::GAMMA, 0},
        {"music=99", "sound", Setting::MUSIC_VOLUME, 10},
        {"music=-1", "sound", Setting::MUSIC_VOLUME, 0},
        {"soundfx=11", "sound", Setting::FX_VOLUME, 10},
        {"soundfx=0", "sound", Setting::FX_VOLUME, 0},
        {"humans=9", "game", Setting::HUMANS, 4},
        {"humans=0", "game", Setting::HUMANS, 1},
        {"ia=-2147483648", "game", Setting::IA, -2147483648},
        {"computers=4", "match", Setting::COMPUTERS, 3},
        {"computers=-1", "match", Setting::COMPUTERS, 0},
        {"computers=2", "match", Setting::COMPUTERS, 2},
        {"computers=two", "match", Setting::COMPUTERS, 0},
        {"skill=0", "match", Setting::SKILL, 0},
        {"skill=3", "match", Setting::SKILL, 1},
        {"skill=hard", "match", Setting::SKILL, 1},
        {"colours=1", "accessibility", Setting::COLOURS, 1},
        {"colours=2", "accessibility", Setting::COLOURS, 1},
        {"colours=-1", "accessibility", Setting::COLOURS, 0},
        {"colours=safe", "accessibility", Setting::COLOURS, 0},
        {"menus=1", "accessibility", Setting::MENU_LOOK, 1},
        {"menus=9", "accessibility", Setting::MENU_LOOK, 1},
        {"menus=-3", "accessibility", Setting::MENU_LOOK, 0},
    };
    for (const auto& c : cases) {
        writeFileBytes(ini, std::string("[") + c.section + "]\n" + c.line + "\n");
        Settings loaded;
        loaded.load(ini);
        EXPECT_EQ(c.expected, loaded.get(c.setting)) << c.line;
    }
}

// A file written before the match settings existed loads with no computer
// worm and the HUD off, and keeps its four sections byte for byte; the new
// section follows them.
TEST_F(SettingsTest, AFileWithoutTheMatchSectionLoadsWithoutComputers)
{
    const std::string saved = loadAndSave(EXPECTED_BASE_SETTINGS);
    EXPECT_EQ(0, s.computers());
    EXPECT_FALSE(s.hud());
    EXPECT_FALSE(s.colourBlindSafe());
    EXPECT_FALSE(s.highContrastMenus());
    EXPECT_FALSE(std::filesystem::exists(ini + ".bak")) << "nothing was dropped";
    EXPECT_EQ(EXPECTED_DEFAULT_SETTINGS, saved);
    EXPECT_EQ(0u, saved.find(EXPECTED_BASE_SETTINGS));

    // Where a hand-edited file put the section first, it is still read, and
    // the four base sections go back in front of it.
    const std::string moved = loadAndSave(std::string("[match]\ncomputers=2\n") + EXPECTED_BASE_SETTINGS);
    EXPECT_EQ(2, s.computers());
    EXPECT_EQ(0u, moved.find(EXPECTED_BASE_SETTINGS));
    EXPECT_NE(std::string::npos, moved.find("[match]\ncomputers=2\n"));

    // The HUD's switch goes after the number of computers.
    const std::string withHud = loadAndSave("[match]\nhud=true\n");
    EXPECT_TRUE(s.hud());
    EXPECT_EQ(0u, withHud.find(EXPECTED_BASE_SETTINGS));
    EXPECT_EQ("[match]\ncomputers=0\nhud=true\nmatch=0\nskill=1\n\n[network]\nport=27960\n\n[accessibility]\ncolours=0\nmenus=0\n\n",
              withHud.substr(std::string(EXPECTED_BASE_SETTINGS).size()));
}

TEST_F(SettingsTest, GarbageGivesDefaultsAndIsRewrittenComplete)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 7919) % 256));
    EXPECT_EQ(EXPECTED_DEFAULT_SETTINGS, loadAndSave(binary));
    EXPECT_EQ(7, s.musicVolume());
    EXPECT_TRUE(readFileBytes(ini + ".bak") == binary) << "the old file kept whole";
}

// A file too large to read whole still holds the player's settings: they are
// used, and the file itself is kept beside the new one.
TEST_F(SettingsTest, OversizedFileKeepsItsSettingsAndIsKeptAsBackup)
{
    const std::string enormous = "[sound]\nmusic=1\n[game]\nhumans=4\n" + std::string(2 << 20, ';') + "\n[graphics]\ngammaModifier=9\n";
    LogCapture log;
    const std::string saved = loadAndSave(enormous);
    EXPECT_EQ(1, s.musicVolume());
    EXPECT_EQ(4, s.humans());
    EXPECT_EQ(2, s.gammaModifier()) << "lines past the limit are not read";
    EXPECT_NE(std::string::npos, saved.find("music=1\n"));
    EXPECT_TRUE(readFileBytes(ini + ".bak") == enormous) << "the old file kept whole";
    EXPECT_EQ(1, log.count(Logger::WTF, ini + " could not be read whole"));
    EXPECT_EQ(1, log.count(Logger::WTF, "The old " + ini + " is kept as " + ini + ".bak"));

    // The backup is made once: the next save of the same run leaves it alone.
    s.set(Setting::MUSIC_VOLUME, 5);
    s.save();
    EXPECT_TRUE(readFileBytes(ini + ".bak") == enormous) << "the old file kept whole";
    EXPECT_NE(std::string::npos, readFileBytes(ini).find("music=5\n"));
}

TEST_F(SettingsTest, AFolderInPlaceOfTheFileGivesDefaultsAndAWarning)
{
    std::filesystem::create_directory(ini);
    LogCapture log;
    s.set(Setting::MUSIC_VOLUME, 4);
    s.load(ini);
    EXPECT_EQ(7, s.musicVolume());
    std::string error;
    EXPECT_FALSE(s.save(&error));
    EXPECT_NE(std::string::npos, error.find("Cannot replace " + ini)) << error;
    EXPECT_EQ(1, log.count(Logger::WTF, "Cannot replace " + ini));
    EXPECT_FALSE(std::filesystem::exists(ini + ".tmp"));
}

TEST_F(SettingsTest, SaveReplacesTheFileInsteadOfRewritingIt)
{
    writeFileBytes(ini, "[sound]\nmusic=1\n");
    // A second name for the old file: rewriting in place would change it too.
    ASSERT_EQ(0, ::link(ini.c_str(), dir.file("old.ini").c_str()));
    s.save(ini);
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
    EXPECT_FALSE(s.save(dir.file("plainfile/orbivex.ini")));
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
    EXPECT_FALSE(s.save(ini));
    EXPECT_EQ(1u, log.at(Logger::WTF).size());
    EXPECT_EQ("[sound]\nmusic=1\n", readFileBytes(ini));
}

// Files as players write them by hand. Each value is either read, or the
// line is named in a warning that says how to write it and the file as it
// was is kept in orbivex.ini.bak before the save replaces it: nothing the
// player wrote is lost without a word.
TEST_F(SettingsTest, HandWrittenFilesAreReadOrKeptWithAWarning)
{
    const struct {
        const char* name;
        std::string text;
        Setting setting;
        int expected;
        const char* warning; // "" when every line is read
        bool backedUp = true; // with a warning: a line the save drops
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF[graphics]\nresolution=3\n", Setting::RESOLUTION, 3, ""},
        {"byte-order mark, CR LF", "\xEF\xBB\xBF[graphics]\r\nfullscreen=false\r\n", Setting::FULLSCREEN, 0, ""},
        {"blanks around the line", "  [sound]  \n\tmusic=4  \n", Setting::MUSIC_VOLUME, 4, ""},
        {"spaces around =", "[graphics]\nresolution = 1\n", Setting::RESOLUTION, 0,
         "write it as resolution=1 (key=value, no spaces)"},
        {"trailing comment", "[graphics]\ngammaModifier=4 ; brighter\n", Setting::GAMMA, 2,
         "write gammaModifier=VALUE, VALUE a whole number from 0 to 10"},
        {"True", "[graphics]\nuseHDR=True\n", Setting::HDR, 1, "write useHDR=VALUE, VALUE true or false"},
        {"hud=1", "[match]\nhud=1\n", Setting::HUD, 0, "write hud=VALUE, VALUE true or false"},
        {"first to 5", "[match]\nmatch=2\n", Setting::MATCH, 2, ""},
        {"no such match", "[match]\nmatch=7\n", Setting::MATCH, 0, "out of range"},
        {"out of range", "[sound]\nsoundfx=12\n", Setting::FX_VOLUME, 10, "out of range (a whole number from 0 to 10): 10 is used"},
        {"comment line", "; mine\n[sound]\nmusic=2\n", Setting::MUSIC_VOLUME, 2, "comments are not kept"},
        {"unknown key", "[sound]\nmusic=2\nvolume=3\n", Setting::MUSIC_VOLUME, 2, "no such setting"},
        {"unknown section", "[video]\nresolution=2\n", Setting::RESOLUTION, 0, "no section [video]"},
        {"before any section", "music=2\n", Setting::MUSIC_VOLUME, 7, "under a [section]"},
        {"a key twice", "[sound]\nmusic=2\nmusic=3\n", Setting::MUSIC_VOLUME, 3, "\"music=2\": music is set again further down"},
        // Steering keys the CONTROLS screen would refuse fall back to free ones.
        {"Space to steer", "[controls]\nplayer0left=32\n", Setting::LEFT_KEY_1, 276, "player 1's left"},
        {"Return to steer", "[controls]\nplayer1right=13\n", Setting::RIGHT_KEY_2, 100, "player 2's right"},
        {"key 0", "[controls]\nplayer2left=0\n", Setting::LEFT_KEY_3, 106, "player 3's left"},
        {"key -1", "[controls]\nplayer2left=-1\n", Setting::LEFT_KEY_3, 106, "player 3's left"},
        {"key 65535", "[controls]\nplayer3right=65535\n", Setting::RIGHT_KEY_4, 262, "player 4's right"},
        {"both turns one key", "[controls]\nplayer0left=97\nplayer0right=97\n", Setting::RIGHT_KEY_1, 275,
         "an earlier turn uses it"},
        // Player 1 takes "a": player 2's left, "a" by default, gets the first free letter.
        // Nothing the player wrote is dropped: no backup.
        {"another's default", "[controls]\nplayer0left=97\n", Setting::LEFT_KEY_2, 'b', "player 2's left", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ini + ".bak");
        LogCapture log;
        const std::string saved = loadAndSave(c.text);
        EXPECT_EQ(c.expected, s.get(c.setting));
        if (*c.warning && c.backedUp)
            EXPECT_EQ(c.text, readFileBytes(ini + ".bak"));
        else
            EXPECT_FALSE(std::filesystem::exists(ini + ".bak"));
        if (*c.warning) {
            EXPECT_GE(log.count(Logger::WTF, c.warning), 1) << (log.at(Logger::WTF).empty() ? "" : log.at(Logger::WTF)[0]);
        } else {
            EXPECT_TRUE(log.at(Logger::WTF).empty()) << log.at(Logger::WTF)[0];
        }
        // The next start reads its own file without a word.
        LogCapture again;
        loadAndSave(saved);
        EXPECT_EQ(c.expected, s.get(c.setting));
        EXPECT_TRUE(again.at(Logger::WTF).empty());
    }
}

TEST_F(SettingsTest, TheBackupIsMadeOnceAndNotOverAnIdenticalOne)
{
    const std::string written = "[graphics]\nresolution = 1\n";
    loadAndSave(written);
    ASSERT_EQ(written, readFileBytes(ini + ".bak"));
    // The same hand edit once more: the backup of the same bytes stays as it is.
    const auto stamp = std::filesystem::last_write_time(ini + ".bak");
    std::filesystem::last_write_time(ini + ".bak", stamp - std::chrono::hours(1));
    LogCapture log;
    loadAndSave(written);
    EXPECT_EQ(stamp - std::chrono::hours(1), std::filesystem::last_write_time(ini + ".bak"));
    EXPECT_EQ(0, log.count(Logger::WTF, "is kept as"));
    // A save within the run makes no second one either.
    writeFileBytes(ini + ".bak", "older");
    s.set(Setting::MUSIC_VOLUME, 1);
    s.save();
    EXPECT_EQ("older", readFileBytes(ini + ".bak"));
}

// Dotfiles kept elsewhere: the link stays a link, the target gets the new
// text, and the temporary file is made beside the target.
TEST_F(SettingsTest, ASymlinkedFileIsWrittenThroughTheLink)
{
    std::filesystem::create_directory(dir.file("dotfiles"));
    const std::string target = dir.file("dotfiles/orbivex.ini");
    writeFileBytes(target, "[sound]\nmusic=3\n");
    std::filesystem::create_symlink("dotfiles/orbivex.ini", ini);
    s.load(ini);
    EXPECT_EQ(3, s.musicVolume());
    s.set(Setting::MUSIC_VOLUME, 5);
    ASSERT_TRUE(s.save());
    EXPECT_TRUE(std::filesystem::is_symlink(ini));
    EXPECT_NE(std::string::npos, readFileBytes(target).find("music=5\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("orbivex.ini.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("dotfiles/orbivex.ini.tmp")));
}

TEST_F(SettingsTest, SettingsForTheNextStartAskForARestartUntilSetBack)
{
    s.startRun();
    EXPECT_FALSE(s.restartNeeded());
    s.set(Setting::GAMMA, 5);
    s.set(Setting::BLUR_QUALITY, 0);
    EXPECT_FALSE(s.restartNeeded()) << "these take effect at once";
    for (Setting next : {Setting::RESOLUTION, Setting::FULLSCREEN, Setting::HDR}) {
        const int was = s.get(next);
        s.set(next, was ? 0 : 1);
        EXPECT_TRUE(s.restartNeeded());
        EXPECT_EQ(was, s.inEffect(next));
        s.set(next, was);
        EXPECT_FALSE(s.restartNeeded());
    }
    EXPECT_FALSE(s.changedSinceSave() == false);
    s.save(ini);
    EXPECT_FALSE(s.changedSinceSave());
}

} // namespace
