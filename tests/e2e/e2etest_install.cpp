// The game as a player's package manager would install it: into a prefix
// that cannot be written, started with the player's own home folder, keeping
// its settings in ~/.config/orbivex; and the Debian package itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "support/gamedriver.h"
#include "support/menuscreens.h"
#include "support/referencefiles.h"

namespace fs = std::filesystem;

namespace {

// The account an end-to-end test run by root plays as: root writes any
// folder, whatever its permission bits say.
constexpr uid_t PLAYER_UID = 65534;
constexpr gid_t PLAYER_GID = 65534;

// Takes write permission from a whole tree, and gives it back at the end so
// that the scratch folder can be removed.
class ReadOnlyTree {
public:
    explicit ReadOnlyTree(const std::string& root) : root_(root) { set(false); }
    ~ReadOnlyTree() { set(true); }
    ReadOnlyTree(const ReadOnlyTree&) = delete;
    ReadOnlyTree& operator=(const ReadOnlyTree&) = delete;

private:
    void set(bool writable)
    {
        const auto change = writable ? fs::perm_options::add : fs::perm_options::remove;
        const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        fs::permissions(root_, write, change);
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            fs::permissions(entry.path(), write, change | fs::perm_options::nofollow);
    }
    std::string root_;
};

int shell(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lets every account reach the prefix (a scratch folder is private to its
// owner) and, when the test runs as root, plays as another account that owns
// only its home folder.
void playAsAPlayer(GameDriver& game, const std::string& prefix, const std::string& home)
{
    fs::permissions(prefix, fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
    if (geteuid() != 0)
        return;
    ASSERT_EQ(chown(home.c_str(), PLAYER_UID, PLAYER_GID), 0);
    game.runAs(PLAYER_UID, PLAYER_GID);
}

std::pair<int, int> windowSize(GameDriver& game)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    game.x().geometry(game.window(), x, y, width, height);
    return {width, height};
}

TEST(Install, TheInstalledGameKeepsItsSettingsInTheHomeFolderAndUsesThemAtTheNextStart)
{
    TempDir prefix;
    TempDir home;
    ASSERT_EQ(shell(std::string("\"") + ORBIVEX_CMAKE_COMMAND + "\" --install \"" + ORBIVEX_BINARY_DIR +
                    "\" --prefix \"" + prefix.path() + "\" > \"" + prefix.file("install.txt") + "\" 2>&1"),
              0)
        << readFileBytes(prefix.file("install.txt"));

    // The layout of a Debian game.
    const std::string executable = prefix.file("games/orbivex");
    EXPECT_EQ(access(executable.c_str(), X_OK), 0);
    for (const char* installed : {"share/games/orbivex/data/gfx/eye.png", "share/games/orbivex/data/icon.bmp",
                                  "share/games/orbivex/data/shaders/final.fs", "share/applications/orbivex.desktop",
                                  "share/icons/hicolor/32x32/apps/orbivex.png",
                                  "share/icons/hicolor/256x256/apps/orbivex.png", "share/man/man6/orbivex.6.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix.file(installed))) << installed;
    EXPECT_FALSE(fs::exists(prefix.file("games/data")));
    EXPECT_EQ(shell("desktop-file-validate \"" + prefix.file("share/applications/orbivex.desktop") + "\""), 0);

    const std::string config = home.file(".config/orbivex");
    GameDriver game(executable, config);
    game.setEnvironment("HOME", home.path().c_str());
    game.setEnvironment("XDG_CONFIG_HOME", nullptr);
    playAsAPlayer(game, prefix.path(), home.path());
    const ReadOnlyTree readOnly(prefix.path());

    // First start: nothing in the home folder yet. The defaults are written
    // there, and the log says where it is.
    ASSERT_TRUE(game.start()) << game.errors();
    EXPECT_EQ(game.read("orbivex.ini"), EXPECTED_DEFAULT_SETTINGS);
    const std::string header(EXPECTED_LOG_HEADER);
    const std::string log = game.log();
    ASSERT_EQ(log.substr(0, header.size()), header);
    EXPECT_NE(log.find(config, header.size()), std::string::npos);
    EXPECT_LT(log.find(config, header.size()), log.find("</div>", header.size()));
    game.key("Escape");
    game.key("Escape", 0.0);
    EXPECT_EQ(game.waitForExit(), 0);

    // The default full screen is slow on the CPU renderer: the player edits
    // the file for a small window, and the next start reads it from home.
    game.writeSettings(GameDriver::SMALL_WINDOW_SETTINGS);
    ASSERT_TRUE(game.start()) << game.errors();
    EXPECT_EQ(windowSize(game), std::make_pair(640, 480));

    // GRAPHICS: 800 x 600, then "Apply" and the restart notice. A menu
    // fading in takes no keys: generous pauses for a loaded machine.
    game.key("space", 1.5);
    game.key("Down", 0.3);
    game.key("Return", 1.5);
    game.key("Return", 1.5);
    game.key("Right", 0.3);
    game.key("Escape", 0.0);
    const unsigned long notice = game.awaitRestartNotice();
    if (notice == 0)
        keepScreenshot(game.grab(), "install-no-restart-notice");
    ASSERT_NE(notice, 0u) << "no restart notice";
    pause(0.3);
    game.x().focus(notice);
    game.x().key("Return");
    EXPECT_EQ(game.waitForExit(10.0), 0) << game.errors();
    EXPECT_EQ(iniValue(game.read("orbivex.ini"), "resolution"), 2);
    for (const char* beside : {"games/orbivex.ini", "games/log.htm", "share/games/orbivex/orbivex.ini"})
        EXPECT_FALSE(fs::exists(prefix.file(beside))) << beside;

    // Third start: the size chosen in the menu.
    ASSERT_TRUE(game.start()) << game.errors();
    EXPECT_EQ(windowSize(game), std::make_pair(800, 600));
    game.key("Escape");
    game.key("Escape", 0.0);
    EXPECT_EQ(game.waitForExit(), 0);
    EXPECT_EQ(iniValue(game.read("orbivex.ini"), "resolution"), 2);
}

// The Debian package the README's command makes: the runtime libraries as
// dependencies, the install layout inside, nothing lintian calls an error.
TEST(Package, TheDebianPackageDependsOnTheRuntimeLibrariesAndPassesLintian)
{
    TempDir out;
    ASSERT_EQ(shell(std::string("cd \"") + ORBIVEX_BINARY_DIR + "\" && \"" + ORBIVEX_CPACK_COMMAND +
                    "\" --config CPackConfig.cmake -B \"" + out.path() + "\" > \"" + out.file("cpack.txt") +
                    "\" 2>&1"),
              0)
        << readFileBytes(out.file("cpack.txt"));
    std::string deb;
    for (const auto& entry : fs::directory_iterator(out.path()))
        if (entry.path().extension() == ".deb")
            deb = entry.path().string();
    ASSERT_FALSE(deb.empty()) << readFileBytes(out.file("cpack.txt"));
    EXPECT_EQ(fs::path(deb).filename().string().rfind("orbivex_", 0), 0u) << deb;

    ASSERT_EQ(shell("dpkg-deb -f \"" + deb + "\" Depends > \"" + out.file("depends.txt") + "\""), 0);
    const std::string depends = readFileBytes(out.file("depends.txt"));
    for (const char* library : {"libsdl1.2debian", "libsdl-image1.2", "libsdl-mixer1.2", "libglew2.2", "libgl1",
                                "libglu1-mesa", "libx11-6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;

    ASSERT_EQ(shell("dpkg-deb -c \"" + deb + "\" > \"" + out.file("contents.txt") + "\""), 0);
    const std::string contents = readFileBytes(out.file("contents.txt"));
    for (const char* installed : {"./usr/games/orbivex", "./usr/share/games/orbivex/data/gfx/eye.png",
                                  "./usr/share/applications/orbivex.desktop",
                                  "./usr/share/icons/hicolor/48x48/apps/orbivex.png",
                                  "./usr/share/man/man6/orbivex.6.gz", "./usr/share/doc/orbivex/copyright"})
        EXPECT_NE(contents.find(std::string(installed) + "\n"), std::string::npos) << installed;

    EXPECT_EQ(shell("lintian --fail-on error \"" + deb + "\" > \"" + out.file("lintian.txt") + "\" 2>&1"), 0)
        << readFileBytes(out.file("lintian.txt"));
}

} // namespace
