#include "platform/gamefolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeFolder()
{
    const std::string home = environment("HOME");
    if (!home.empty())
        return home;
    const passwd* account = getpwuid(getuid());
    return account && account->pw_dir ? account->pw_dir : "";
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

FolderProbe probeGameFolders(const std::string& executableFolder, const std::string& installedDataFolder)
{
    FolderProbe probe;
    probe.executableFolder = executableFolder;
    probe.installedDataFolder = installedDataFolder;
    probe.dataBesideExecutable = isFolder(executableFolder + "/data");
    probe.executableFolderWritable = access(executableFolder.c_str(), W_OK) == 0;
    probe.xdgConfigHome = environment("XDG_CONFIG_HOME");
    // One that names something other than a folder (a file) cannot hold
    // ours: ~/.config it is, as for a relative one.
    struct stat info {};
    if (!probe.xdgConfigHome.empty() && stat(probe.xdgConfigHome.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        probe.xdgConfigHome.clear();
    probe.home = homeFolder();
    return probe;
}

GameFolders chooseGameFolders(const FolderProbe& probe)
{
    GameFolders folders;
    if (probe.dataBesideExecutable) {
        folders.data = probe.executableFolder;
        if (probe.executableFolderWritable)
            return folders;
        folders.reason = "the game's folder " + probe.executableFolder + " cannot be written";
    } else {
        folders.data = (fs::path(probe.executableFolder) / probe.installedDataFolder).lexically_normal().string();
        if (folders.data.size() > 1 && folders.data.back() == '/')
            folders.data.pop_back();
        folders.reason = "installed game";
    }
    // As the XDG base directory rules say: a relative XDG_CONFIG_HOME is ignored.
    if (!probe.xdgConfigHome.empty() && probe.xdgConfigHome[0] == '/')
        folders.files = probe.xdgConfigHome + "/orbivex";
    else if (!probe.home.empty())
        folders.files = probe.home + "/.config/orbivex";
    else
        // Nowhere better: the files stay beside the executable, as they
        // always did, and a failed save says so in the log.
        folders.files = probe.executableFolder;
    return folders;
}

bool makeFolders(const std::string& folder)
{
    if (isFolder(folder))
        return true;
    const size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash)))
        return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}
