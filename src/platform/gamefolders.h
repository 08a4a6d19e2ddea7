// Where the game reads its data and where it keeps orbivex.ini and log.htm.
//
// A portable copy (the build folder, a folder copied elsewhere) holds data/
// beside the executable and keeps its two files there too, as long as that
// folder can be written. An installed game (executable in PREFIX/games, data
// in PREFIX/share/games/orbivex), or a copy in a folder it cannot write,
// keeps them in the player's $XDG_CONFIG_HOME/orbivex (by default
// ~/.config/orbivex): otherwise no settings change would ever be kept, and
// a game started by root would scatter files over /usr/games.
#pragma once

#include <string>

// What the choice depends on: probed from the disk and the environment by
// probeGameFolders(), filled in by hand in tests.
struct FolderProbe {
    std::string executableFolder;
    // The installed data folder, relative to the executable's folder.
    std::string installedDataFolder;
    bool dataBesideExecutable = false;
    bool executableFolderWritable = false;
    std::string xdgConfigHome; // "" when unset
    std::string home;          // $HOME, else the account's home, else ""
};

struct GameFolders {
    std::string data;   // holds data/; becomes the working directory
    std::string files;  // holds orbivex.ini and log.htm; "" = the working directory
    std::string reason; // why the files are not beside the executable ("" when they are)

    // name inside `files` (just name when that is the working directory).
    std::string file(const std::string& name) const { return files.empty() ? name : files + "/" + name; }
};

FolderProbe probeGameFolders(const std::string& executableFolder, const std::string& installedDataFolder);
GameFolders chooseGameFolders(const FolderProbe& probe);

// Creates folder and its missing parents (mode 0700 for the ones it makes,
// as for any per-user configuration); false with errno set on failure.
bool makeFolders(const std::string& folder);
