// Every file of data/ broken in turn, and the settings file in every bad
// shape, on the real executable. A picture or a shader that cannot be used
// ends the game with status 1 and names the file in the log and on standard
// error; a sound that cannot be used leaves a working, silent game; a bad
// settings file gives defaults. Never a crash, a hang or a lost orbivex.ini.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/gamedriver.h"
#include "support/menuscreens.h"
#include "support/pngwriter.h"

namespace fs = std::filesystem;

namespace {

// A PNG of one flat colour, compressed, so that a picture far too large to
// use stays a small file.
std::string flatPNG(int width, int height)
{
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string out;
        for (int shift : {24, 16, 8, 0})
            out += static_cast<char>((data.size() >> shift) & 0xFF);
        const std::string body = type + data;
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        out += body;
        for (int shift : {24, 16, 8, 0})
            out += static_cast<char>((crc >> shift) & 0xFF);
        return out;
    };
    std::string header;
    for (uint32_t v : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        for (int shift : {24, 16, 8, 0})
            header += static_cast<char>((v >> shift) & 0xFF);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    z_stream z = {};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::string row(static_cast<size_t>(width) * 4 + 1, '\x40');
    row[0] = '\0'; // no filter
    std::string compressed;
    std::vector<unsigned char> buffer(1 << 16);
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) + chunk("IEND", "");
}

std::string garbage(size_t bytes)
{
    std::string out;
    uint32_t state = 2463534242u;
    for (size_t i = 0; i < bytes; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out += static_cast<char>(state & 0xFF);
    }
    return out;
}

// One way to break a file: `remove` deletes it, otherwise the function gives
// the new bytes from the old ones.
struct Breakage {
    const char* name;
    bool remove;
    std::function<std::string(const std::string& old)> bytes;
};

const std::vector<Breakage>& everyFileBreakage()
{
    static const std::vector<Breakage> list = {
        {"missing", true, nullptr},
        {"empty", false, [](const std::string&) { return std::string(); }},
        {"truncated", false, [](const std::string& old) { return old.substr(0, old.size() / 2); }},
        {"garbage", false, [](const std::string&) { return garbage(3000); }},
    };
    return list;
}

std::vector<std::string> dataFiles(const std::string& folder, const std::vector<std::string>& extensions)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(ORBIVEX_BINARY_DIR) / "data" / folder))
        for (const std::string& extension : extensions)
            if (entry.path().extension() == extension)
                files.push_back("data/" + folder + "/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The game ended with status 1, naming the file on standard error and in
// the log's fatal line.
void expectEndedNaming(GameDriver& game, int status, const std::string& file)
{
    EXPECT_EQ(1, status) << game.errors();
    EXPECT_NE(std::string::npos, game.errors().find(file)) << game.errors();
    const std::string log = game.log();
    const size_t failure = log.find("class=\"EPICFAIL\"");
    ASSERT_NE(std::string::npos, failure);
    EXPECT_NE(std::string::npos, log.find(file, failure));
}

// Runs a game whose start is expected to fail.
void expectFailureNaming(GameDriver& game, const std::string& file)
{
    int status = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        game.launch();
        status = game.waitForExitPastNotice(60.0);
        if (game.windowOpened())
            break; // a start that got past the X connection
    }
    expectEndedNaming(game, status, file);
    EXPECT_EQ(1, iniValue(game.read("orbivex.ini"), "resolution")) << "the settings file kept";
}

double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Leaves the splash for the main screen and waits for its title, which a
// loaded machine shows within seconds. A press lost by a busy X server is
// made good by a click where the main screen has no item (the pointer's
// corner), which also leaves the splash. Without a readable title (a font
// picture of one pixel) the screen is given a few seconds.
void showMainScreen(GameDriver& game, bool titleReadable)
{
    game.key("space", 0.0);
    if (!titleReadable) {
        pause(3.0);
        return;
    }
    Screenshot shot;
    for (int tries = 1; tries <= 60; ++tries) {
        shot = game.grab();
        if (titlePixels(shot) > 50)
            return;
        if (tries % 16 == 0)
            game.clickMenu(-0.98f, 0.98f, 1, 0.0);
        pause(0.25);
    }
    const std::string name = "hostile-" + std::to_string(getpid()) + "-" + std::to_string(secondsNow());
    keepScreenshot(shot, name);
    ADD_FAILURE() << "the main screen did not show within 15 s (last look: screenshots/" << name << ".png)";
}

// Escape ends the game from the main screen (and leaves the splash for it);
// it is pressed again should a press be lost. A game still running after a
// minute hangs: every thread's call stack goes in the failure. Returns the
// exit status.
int quitAndWait(GameDriver& game)
{
    const double end = secondsNow() + 60.0;
    int presses = 0;
    while (game.running() && secondsNow() < end) {
        game.key("Escape", 0.0);
        ++presses;
        for (int i = 0; i < 30 && game.running(); ++i)
            pause(0.1);
    }
    if (game.running())
        ADD_FAILURE() << "no exit within 60 s of Escape (" << presses << " presses); the game's threads:\n"
                      << threadBacktraces(game.pid());
    else if (presses > 1)
        std::cout << "note: the game ended after " << presses << " presses of Escape\n";
    return game.waitForExit(1.0);
}

// Runs a game expected to work: it starts, shows its menus and ends with
// status 0 after the quit keys, its settings file complete.
void expectWorkingGame(GameDriver& game, bool titleReadable = true)
{
    ASSERT_TRUE(game.start()) << game.errors();
    showMainScreen(game, titleReadable);
    EXPECT_EQ(0, quitAndWait(game)) << game.errors();
    const std::string ini = game.read("orbivex.ini");
    EXPECT_NE(std::string::npos, ini.find("player3right=")) << "a complete settings file";
}

void failureNaming(GameDriver& game, const std::string& file, const Breakage&) { expectFailureNaming(game, file); }
// A sound that cannot be loaded is named in the log and the game goes on
// silent; a cut one may still load and play as far as it goes.
void workingSilentGame(GameDriver& game, const std::string& file, const Breakage& breakage)
{
    expectWorkingGame(game);
    if (std::string(breakage.name) == "truncated")
        return;
    const std::string log = game.log();
    EXPECT_NE(std::string::npos, log.find(file + " cannot be loaded.")) << "the log names the sound";
    EXPECT_NE(std::string::npos, log.find("Sound will be disabled.")) << "and says the game goes on silent";
}

void breakFile(GameDriver& game, const std::string& file, const Breakage& breakage)
{
    const std::string path = game.file(file);
    if (breakage.remove)
        fs::remove(path);
    else
        writeFileBytes(path, breakage.bytes(readFileBytes(path)));
}

// Each file of the folder broken each way in turn, one game per case.
void breakEachFile(const std::string& folder, const std::vector<std::string>& extensions,
                   const std::function<void(GameDriver&, const std::string& file, const Breakage&)>& expect)
{
    for (const std::string& file : dataFiles(folder, extensions)) {
        for (const Breakage& breakage : everyFileBreakage()) {
            SCOPED_TRACE(file + " " + breakage.name);
            GameDriver game;
            game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
            breakFile(game, file, breakage);
            expect(game, file, breakage);
        }
    }
}

// A JPEG cut in half still decodes: the decoder fills the missing rows and
// the game plays with what it got.
TEST(HostileData, EveryPictureMissingEmptyTruncatedOrGarbageEndsTheGameNamingIt)
{
    breakEachFile("gfx", {".png", ".jpg"}, [](GameDriver& game, const std::string& file, const Breakage& breakage) {
        if (fs::path(file).extension() == ".jpg" && std::string(breakage.name) == "truncated")
            expectWorkingGame(game);
        else
            expectFailureNaming(game, file);
    });
}

TEST(HostileData, EveryVertexShaderMissingEmptyTruncatedOrGarbageEndsTheGameNamingIt)
{
    breakEachFile("shaders", {".vs"}, failureNaming);
}

TEST(HostileData, EveryFragmentShaderMissingEmptyTruncatedOrGarbageEndsTheGameNamingIt)
{
    breakEachFile("shaders", {".fs"}, failureNaming);
}

TEST(HostileData, EveryEffectMissingEmptyTruncatedOrGarbageLeavesAWorkingSilentGame)
{
    breakEachFile("fx", {".wav"}, workingSilentGame);
}

TEST(HostileData, EveryTrackMissingEmptyTruncatedOrGarbageLeavesAWorkingSilentGame)
{
    breakEachFile("music", {".mp3"}, workingSilentGame);
}

// A picture of one pixel is a picture: the game plays with it. The letters
// are drawn from font.png and coloured from fill.png: with either one a
// single pixel, the title cannot be told by its colour.
TEST(HostileData, EveryPictureOfOnePixelLeavesAWorkingGame)
{
    for (const std::string& file : dataFiles("gfx", {".png", ".jpg"})) {
        SCOPED_TRACE(file);
        GameDriver game;
        game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
        writeFileBytes(game.file(file), flatPNG(1, 1));
        const std::string name = fs::path(file).filename().string();
        expectWorkingGame(game, name != "font.png" && name != "fill.png");
    }
}

// A picture of 16384 x 16384 pixels is one the game cannot use: an SDL
// surface's row (64 KiB here) must fit 16 bits, and the library says "Out
// of memory". The game ends naming it, as for any picture it cannot use.
TEST(HostileData, EveryPictureOf16384SquaredEndsTheGameNamingIt)
{
    const std::string huge = flatPNG(16384, 16384);
    for (const std::string& file : dataFiles("gfx", {".png", ".jpg"})) {
        SCOPED_TRACE(file);
        GameDriver game;
        game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
        writeFileBytes(game.file(file), huge);
        expectFailureNaming(game, file);
    }
}

// Settings files the player could never have saved. Each game starts,
// works and leaves a complete orbivex.ini (or, where a folder stands in its
// place, the folder).
TEST(HostileData, BadSettingsFilesGiveAWorkingGameAndNoLostSettings)
{
    const std::string small = GameDriver::SMALL_WINDOW_SETTINGS;
    const std::string tenMegabytes = small + "[sound]\nmusic=3\n" + std::string(10 << 20, ';');
    struct Case {
        const char* name;
        std::function<void(GameDriver&)> prepare;
        std::function<void(GameDriver&)> check;
    };
    const Case cases[] = {
        {"garbage", [](GameDriver& g) { writeFileBytes(g.file("orbivex.ini"), garbage(5000)); },
         [](GameDriver& g) { EXPECT_EQ(7, iniValue(g.read("orbivex.ini"), "music")) << "defaults"; }},
        {"a folder in its place", [](GameDriver& g) { fs::create_directory(g.file("orbivex.ini")); },
         [](GameDriver& g) { EXPECT_TRUE(fs::is_directory(g.file("orbivex.ini"))); }},
        {"10 MB: settings, then comments",
         [&](GameDriver& g) { writeFileBytes(g.file("orbivex.ini"), tenMegabytes); },
         [&](GameDriver& g) {
             EXPECT_EQ(3, iniValue(g.read("orbivex.ini"), "music")) << "the settings it held";
             EXPECT_TRUE(g.read("orbivex.ini.bak") == tenMegabytes) << "the file itself kept whole";
             EXPECT_NE(std::string::npos, g.log().find("orbivex.ini.bak"));
         }},
        {"values out of range and beyond 32 bits",
         [&](GameDriver& g) {
             writeFileBytes(g.file("orbivex.ini"),
                            small + "gammaModifier=99\n[sound]\nmusic=-5\nsoundfx=99999999999\n[game]\nhumans=4294967298\n"
                                    "ia=-2147483648\n[controls]\nplayer0left=2147483647\nplayer1right=-99\n"
                                    "[match]\ncomputers=77\n");
         },
         [](GameDriver& g) {
             const std::string ini = g.read("orbivex.ini");
             EXPECT_EQ(0, iniValue(ini, "music"));
             EXPECT_EQ(7, iniValue(ini, "soundfx"));
         }},
        {"a read-only file",
         [&](GameDriver& g) {
             writeFileBytes(g.file("orbivex.ini"), small + "[sound]\nmusic=4\n");
             fs::permissions(g.file("orbivex.ini"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         [](GameDriver& g) { EXPECT_EQ(4, iniValue(g.read("orbivex.ini"), "music")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game;
        c.prepare(game);
        ASSERT_TRUE(game.start()) << game.errors();
        showMainScreen(game, true);
        EXPECT_EQ(0, quitAndWait(game)) << game.errors();
        c.check(game);
    }
}

// A copy of the game in a folder of its own that the test runs as an
// account other than root (root writes any file, whatever its permission
// bits say), with a home folder of its own.
class GameOfAnotherAccount {
public:
    static constexpr uid_t PLAYER_UID = 65534;
    static constexpr gid_t PLAYER_GID = 65534;

    GameOfAnotherAccount()
    {
        const fs::path build(ORBIVEX_BINARY_DIR);
        fs::copy_file(build / "orbivex", folder.file("orbivex"));
        fs::copy(build / "data", folder.file("data"), fs::copy_options::recursive);
        // Every account may enter and read; only the owner writes.
        for (const std::string& dir : {folder.path(), home.path()})
            fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        EXPECT_EQ(chown(home.path().c_str(), PLAYER_UID, PLAYER_GID), 0);
    }

    // The game, keeping its files in filesFolder.
    std::unique_ptr<GameDriver> game(const std::string& filesFolder)
    {
        auto driver = std::make_unique<GameDriver>(folder.file("orbivex"), filesFolder);
        driver->setEnvironment("HOME", home.path().c_str());
        driver->setEnvironment("XDG_CONFIG_HOME", nullptr);
        driver->runAs(PLAYER_UID, PLAYER_GID);
        return driver;
    }

    TempDir folder;
    TempDir home;
};

// The player's settings in a file the game may not write, or in a folder
// it may not write: the game plays and the file keeps the player's settings.
TEST(HostileData, ReadOnlySettingsFileOrFolderGiveAWorkingGameAndKeepTheFile)
{
    const std::string settings = std::string(GameDriver::SMALL_WINDOW_SETTINGS) + "[sound]\nmusic=4\n";
    {
        SCOPED_TRACE("a read-only file in a folder the game may write");
        GameOfAnotherAccount install;
        const std::string ini = install.folder.file("orbivex.ini");
        writeFileBytes(ini, settings);
        fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        ASSERT_EQ(chown(install.folder.path().c_str(), GameOfAnotherAccount::PLAYER_UID,
                        GameOfAnotherAccount::PLAYER_GID), 0);
        auto game = install.game(install.folder.path());
        ASSERT_TRUE(game->start()) << game->errors();
        showMainScreen(*game, true);
        EXPECT_EQ(0, quitAndWait(*game)) << game->errors();
        const std::string after = readFileBytes(ini);
        EXPECT_EQ(4, iniValue(after, "music"));
        EXPECT_EQ(1, iniValue(after, "resolution"));
    }
    {
        SCOPED_TRACE("a read-only folder");
        GameOfAnotherAccount install;
        const std::string ini = install.folder.file("orbivex.ini");
        writeFileBytes(ini, settings);
        // The log and the settings go to the home folder instead (a small
        // window there too: full screen is slow on the CPU renderer).
        const std::string config = install.home.file(".config/orbivex");
        fs::create_directories(config);
        writeFileBytes(config + "/orbivex.ini", GameDriver::SMALL_WINDOW_SETTINGS);
        for (const std::string& dir : {install.home.file(".config"), config, config + "/orbivex.ini"})
            ASSERT_EQ(chown(dir.c_str(), GameOfAnotherAccount::PLAYER_UID, GameOfAnotherAccount::PLAYER_GID), 0);
        auto game = install.game(config);
        ASSERT_TRUE(game->start()) << game->errors();
        showMainScreen(*game, true);
        EXPECT_EQ(0, quitAndWait(*game)) << game->errors();
        EXPECT_EQ(settings, readFileBytes(ini)) << "the folder's file untouched";
        EXPECT_NE(std::string::npos, game->read("orbivex.ini").find("player3right=")) << "complete at home";
    }
}

} // namespace
