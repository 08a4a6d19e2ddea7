/*
 * Tests where the game looks for its data and where it keeps its own files. The choice is tested
 * on probes filled in by hand, the probe itself on a temporary folder with changed environment
 * variables, and folder creation on the real disk. ScopedEnv puts the environment back after a
 * test, so later tests see it unchanged.
 */
#include "platform/gamefolders.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace {

// One layout and the folders expected for it; an empty xdgConfigHome or home means there is none.
struct FolderCase {
    const char* what;
    bool dataBeside;
    bool writable;
    const char* xdgConfigHome;
    const char* home;
    const char* data;   // expected
    const char* files;  // expected; "" = the working directory
    bool announced;     // a reason is given (and logged)
};

// Files stay in the working directory only when the data lies beside a writable executable.
// Otherwise an absolute XDG folder wins, then .config under home, and with neither the
// executable's folder.
const FolderCase FOLDER_CASES[] = {
    {"portable copy, writable", true, true, "/x/cfg", "/home/p", "/opt/orbivex", "", false},
    {"portable copy, read-only", true, false, "", "/home/p", "/opt/orbivex", "/home/p/.config/orbivex", true},
    {"portable copy, read-only, XDG", true, false, "/x/cfg", "/home/p", "/opt/orbivex", "/x/cfg/orbivex", true},
    {"installed, relative XDG ignored", false, false, "cfg", "/home/p", "/opt/share/games/orbivex",
     "/home/p/.config/orbivex", true},
    // Root can write /usr/games: an installed game still keeps its files at home.
    {"installed, folder writable", false, true, "/x/cfg", "/home/p", "/opt/share/games/orbivex", "/x/cfg/orbivex",
     true},
    {"installed, no home at all", false, false, "", "", "/opt/share/games/orbivex", "/opt/orbivex", true},
};

TEST(GameFolders, ChoiceForEveryLayout)
{
    for (const FolderCase& c : FOLDER_CASES) {
        SCOPED_TRACE(c.what);
        FolderProbe probe;
        probe.executableFolder = "/opt/orbivex";
        // Relative to the executable's folder: /opt/orbivex with ../share/games/orbivex comes out
        // as /opt/share/games/orbivex, with the dots resolved.
        probe.installedDataFolder = "../share/games/orbivex";
        probe.dataBesideExecutable = c.dataBeside;
        probe.executableFolderWritable = c.writable;
        probe.xdgConfigHome = c.xdgConfigHome;
        probe.home = c.home;
        const GameFolders folders = chooseGameFolders(probe);
        EXPECT_EQ(folders.data, c.data);
        EXPECT_EQ(folders.files, c.files);
        EXPECT_EQ(!folders.reason.empty(), c.announced) << folders.reason;
        // An empty folder must give the bare name, since a leading slash would point at the root.
        EXPECT_EQ(folders.file("orbivex.ini"), *c.files ? std::string(c.files) + "/orbivex.ini" : "orbivex.ini");
    }
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied into old_ before the change, because setenv may invalidate the
        // pointer from getenv. had_ tells an unset variable from one set to an empty string.
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(GameFolders, ProbeSeesTheDiskAndTheEnvironment)
{
    TempDir dir;
    const ScopedEnv home("HOME", "/somewhere/home");
    const ScopedEnv xdg("XDG_CONFIG_HOME", "/somewhere/cfg");
    const std::string games = dir.file("games");
    std::filesystem::create_directories(games);
    FolderProbe probe = probeGameFolders(games, "../share/games/orbivex");
    EXPECT_FALSE(probe.dataBesideExecutable);
    EXPECT_TRUE(probe.executableFolderWritable);
    EXPECT_EQ(probe.xdgConfigHome, "/somewhere/cfg");
    EXPECT_EQ(probe.home, "/somewhere/home");

    std::filesystem::create_directories(games + "/data");
    // Several guards for one variable stack up here. They are destroyed in reverse order, each
    // restoring what it found, so the value from before the test comes back last.
    const ScopedEnv noXdg("XDG_CONFIG_HOME", nullptr);
    probe = probeGameFolders(games, "../share/games/orbivex");
    EXPECT_TRUE(probe.dataBesideExecutable);
    EXPECT_EQ(probe.xdgConfigHome, "");

    // Pointing at a file, it counts as unset; a folder yet to be made is kept.
    writeFileBytes(dir.file("cfgfile"), "");
    // The temporary string may die after this line, as setenv copies the value.
    const ScopedEnv xdgFile("XDG_CONFIG_HOME", dir.file("cfgfile").c_str());
    EXPECT_EQ(probeGameFolders(games, "../share/games/orbivex").xdgConfigHome, "");
    const ScopedEnv xdgNew("XDG_CONFIG_HOME", dir.file("new/cfg").c_str());
    EXPECT_EQ(probeGameFolders(games, "../share/games/orbivex").xdgConfigHome, dir.file("new/cfg"));
}

TEST(GameFolders, MakeFoldersCreatesMissingParentsPrivately)
{
    TempDir dir;
    const std::string folder = dir.file("home/.config/orbivex");
    ASSERT_TRUE(makeFolders(folder));
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits and leaves the permissions: full access for the owner,
    // none for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(makeFolders(folder)); // already there

    writeFileBytes(dir.file("plain"), "x");
    // A regular file stands where a parent folder is needed, so creation cannot succeed and must
    // be reported as false.
    EXPECT_FALSE(makeFolders(dir.file("plain/orbivex")));
}

} // namespace
