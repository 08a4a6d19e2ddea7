// The entry point: runs the game from the folder that holds its data/ (beside
// the executable, or the installed data folder), keeps orbivex.ini and
// log.htm beside the executable or in the player's folder (platform/gamefolders.h
// says which), saves the settings around the run and, when the menu changed
// something that needs a new window, asks the player to start the game
// again. It never restarts itself. `--replay FILE` shows a recorded round
// instead of the splash, and with `--verify` checks it without a window
// (program/commandline.h).
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>

#include "core/buildid.h"
#include "core/format.h"
#include "core/logger.h"
#include "platform/gamefolders.h"
#include "platform/heapreuse.h"
#include "platform/instancelock.h"
#include "platform/lastwords.h"
#include "platform/notice.h"
#include "program/commandline.h"
#include "program/game.h"
#include "program/orbivexprogram.h"
#include "program/replayshelf.h"
#include "net/session.h"
#include "scene/replay.h"
#include "scene/roundbuilder.h"
#include "res/settings.h"
#include "scene/player.h"
#include "sdl/sdl.h"

namespace {

constexpr size_t PATH_BUFFER = 4096;

// Another copy of the game uses the same settings folder.
struct AlreadyRunning : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where an installed game finds its data, from the executable's folder (the
// build sets it from the install layout).
#ifndef ORBIVEX_INSTALLED_DATA
#define ORBIVEX_INSTALLED_DATA "../share/games/orbivex"
#endif

// The executable's full path first, as the system reports it, then the
// command line.
std::vector<std::string> argumentList(int argc, char** argv)
{
    std::vector<std::string> args;
    char path[PATH_BUFFER] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    args.emplace_back(length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string(argv[0]));
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}

std::string folderOf(const std::string& executable)
{
    const size_t slash = executable.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : executable.substr(0, slash);
}

// Something the player must know although the game has no terminal (it
// was started from the desktop's menu): standard error and the notice
// dialog, when a display is there to show it.
void tellPlayer(const std::string& text)
{
    std::fprintf(stderr, "Orbivex: %s\n", text.c_str());
    std::fflush(stderr);
    // The game's window, if one is left, has nothing more to show.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (std::getenv("DISPLAY"))
        showNotice("Orbivex", text, false);
}

// Chooses the folders, makes sure no other copy of the game uses them,
// points the log at its file and enters the data folder. Files kept away
// from the executable are announced on the log's first line.
GameFolders enterGameFolders(const std::string& executable, std::unique_ptr<InstanceLock>& lock)
{
    const GameFolders folders = chooseGameFolders(probeGameFolders(folderOf(executable), ORBIVEX_INSTALLED_DATA));
    std::string warning;
    if (!folders.reason.empty() && !makeFolders(folders.files))
        warning = strFormat("Cannot create %s (%s): settings will not be saved", folders.files.c_str(),
                            std::strerror(errno));
    // Before the log or the settings are touched: they belong to the copy
    // already running.
    const std::string filesFolder = folders.files.empty() ? folders.data : folders.files;
    lock = std::make_unique<InstanceLock>(filesFolder);
    if (!lock->held())
        throw AlreadyRunning("Orbivex is already running (its settings and log are in " + filesFolder + ")");
    FileLogger::setInstanceFileName(folders.file("log.htm"));
    if (chdir(folders.data.c_str()) != 0)
        throw std::runtime_error("Cannot change the working directory to " + folders.data);
    if (!folders.reason.empty())
        FileLogger::instance().log(Logger::INFO, "Settings and log in " + folders.files + " (" + folders.reason + ")");
    if (!warning.empty()) {
        FileLogger::instance().log(Logger::WTF, warning);
        tellPlayer(warning);
    }
    return folders;
}

// A replay file read and checked for this build; false with the reason.
bool loadReplayForThisBuild(const std::string& path, Replay& replay, std::string& error)
{
    if (!loadReplay(path, replay, error))
        return false;
    if (replay.buildId != buildId()) {
        error = path + ": it was recorded by Orbivex " + replay.buildId + ", this is Orbivex " + buildId() +
                "; only the same build plays a round the same way";
        return false;
    }
    return true;
}

// --replay FILE --verify: the round again, without a window or a log, as
// fast as it runs. 0 when it ends with the recorded hash.
int verifyReplay(const std::string& path)
{
    // Checking a replay leaves the player's log alone.
    FileLogger::setInstanceFileName("/dev/null");
    Replay replay;
    std::string error;
    if (!loadReplayForThisBuild(path, replay, error)) {
        std::fprintf(stderr, "Orbivex: %s\n", error.c_str());
        return 1;
    }
    const uint64_t hash = replayFinalHash(replay);
    const double seconds = static_cast<double>(replay.ticks.size()) * Player::STEP;
    if (hash != replay.finalHash) {
        std::fprintf(stderr,
                     "Orbivex: %s: the replay ends with hash %016llx after %zu ticks, but the round was recorded "
                     "ending with %016llx\n",
                     path.c_str(), static_cast<unsigned long long>(hash), replay.ticks.size(),
                     static_cast<unsigned long long>(replay.finalHash));
        return 1;
    }
    std::printf("%s: final hash %016llx matches (%zu ticks, %.1f s of play)\n", path.c_str(),
                static_cast<unsigned long long>(hash), replay.ticks.size(), seconds);
    return 0;
}

// A window that does not fit on the desktop is cut off: the largest listed
// size that fits takes its place (full screen falls back to the desktop's
// size by itself).
settings::Resolution windowSize(const Settings& settings)
{
    const settings::Resolution mode = settings::RESOLUTIONS[settings.resolution()];
    if (settings.fullscreen() || mode.width < 0)
        return mode;
    SDL::instance();
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    if (!desktop || desktop->current_w <= 0 || (mode.width <= desktop->current_w && mode.height <= desktop->current_h))
        return mode;
    const settings::Resolution fits =
        settings::RESOLUTIONS[settings::largestFittingResolution(desktop->current_w, desktop->current_h)];
    FileLogger::instance().log(Logger::WTF, strFormat("A %s window does not fit on the %d x %d screen: %s is used",
                                                      mode.label, desktop->current_w, desktop->current_h,
                                                      fits.label));
    return fits;
}

int run(const std::vector<std::string>& args)
{
    const CommandLine line = parseCommandLine(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!line.error.empty()) {
        std::fprintf(stderr, "Orbivex: %s\n%s", line.error.c_str(), commandLineUsage());
        return 2;
    }
    if (line.mode == CommandLine::VERIFY_REPLAY)
        return verifyReplay(line.replayFile);
    Replay watched;
    if (line.mode == CommandLine::WATCH_REPLAY) {
        // Read before the game changes its working folder: a relative path
        // is the player's.
        // Nothing is written yet: the log stays as the last game left it.
        std::string error;
        if (!loadReplayForThisBuild(line.replayFile, watched, error)) {
            std::fprintf(stderr, "Orbivex: %s\n", error.c_str());
            return 1;
        }
    }

    catchEndSignals();
    std::unique_ptr<InstanceLock> lock;
    const GameFolders folders = enterGameFolders(args.at(0), lock);
    Settings settings;
    settings.load(folders.file(settings::FILE_NAME));
    // At once, so that a first start leaves a complete file even if the
    // window then cannot be opened.
    settings.save();
    settings.startRun();
    // Before SDL opens the display, so that SDL's own handler passes the
    // loss on.
    const LastWords lastWords([&settings] {
        if (settings.changedSinceSave())
            settings.save();
        FileLogger::instance().log(Logger::EPICFAIL, "The game ended without its way out (the X display lost?)");
    });

    const settings::Resolution mode = windowSize(settings);
    bool restart = false;
    {
        // Destroyed on the way out, also when the run ends with an exception.
        const auto program =
            std::make_unique<OrbivexProgram>(settings, mode.width, mode.height, 0.0, settings.fullscreen(), 1);
        program->game().keepReplaysIn(folders.file("replays"));
        if (line.mode == CommandLine::WATCH_REPLAY)
            program->game().watchReplay(watched);
        std::string error;
        if (line.mode == CommandLine::HOST &&
            !program->game().hostNetworkGame(static_cast<uint16_t>(line.port ? line.port : settings.networkPort()), true,
                                             error))
            throw std::runtime_error("Cannot host a network game: " + error);
        if (line.mode == CommandLine::JOIN && !program->game().joinNetworkGame(line.address, error))
            throw std::runtime_error("Cannot join " + line.address + ": " + error);
        program->run();
        restart = program->game().restartRequested();
    }
    std::string error;
    const bool saved = settings.save(&error);

    if (restart || !saved) {
        if (saved)
            FileLogger::instance().log(Logger::INFO, "Restart the app for enjoying your new settings.");
        else
            FileLogger::instance().log(Logger::WTF, "Your settings could not be saved: " + error);
        // The game's window has nothing more to show: close it under the notice.
        SDL::instance().quitSubSystem(SDL_INIT_VIDEO);
        showNotice("Orbivex", saved ? "Restart Orbivex for your new settings."
                                    : "Your settings could not be saved: " + error);
    }
    return 0;
}

// An error that ends the program says what went wrong, in the log, on
// standard error and in the notice (a missing picture names its file).
int fail(const std::string& message)
{
    FileLogger::instance().log(Logger::EPICFAIL, message);
    tellPlayer(message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemoryForReuse();
    try {
        return run(argumentList(argc, argv));
    } catch (const AlreadyRunning& e) {
        // Nothing of the running copy's is touched, its log included.
        tellPlayer(e.what());
        return 1;
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("unknown error");
    }
}
