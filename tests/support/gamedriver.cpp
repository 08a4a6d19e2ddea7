/*
 * Starts the game as a child process and drives it from outside through X. launch() forks and
 * execs it; start() adds retries around launch(), then finds the window that key(), clickMenu()
 * and grab() work on. pid_ tracks the child: whichever of running(), waitForExit() or kill() reaps
 * it sets pid_ back to -1, and the first two keep its status in exitStatus_. Progress is read from
 * the log the game writes.
 */
#include "support/gamedriver.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Follows the shell's convention: an exit code is passed on as it is, a death by signal becomes
// 128 plus the signal's number, so SIGKILL (9) gives 137.
int statusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus); }

} // namespace

GameDriver::GameDriver() : executable_(dir_.file("orbivex")), filesFolder_(dir_.path())
{
    const fs::path build(ORBIVEX_BINARY_DIR);
    fs::copy_file(build / "orbivex", fs::path(folder()) / "orbivex");
    fs::copy(build / "data", fs::path(folder()) / "data", fs::copy_options::recursive);
}

GameDriver::GameDriver(const std::string& executable, const std::string& filesFolder)
    : executable_(executable), filesFolder_(filesFolder)
{
}

GameDriver::~GameDriver() { kill(); }

void GameDriver::setEnvironment(const std::string& name, const char* value)
{
    // Entries are applied in this order at launch, so a later one for the same name wins.
    environment_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

void GameDriver::runAs(uid_t uid, gid_t gid)
{
    uid_ = uid;
    gid_ = gid;
}

void GameDriver::kill()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        // Reaps the child, so no zombie is left; clearing pid_ then keeps a later call from
        // signalling an id the system may have reused.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

void GameDriver::launch(const std::string& workingDirectory)
{
    // The driver tracks one child at a time, and pid_ is about to be overwritten.
    kill();
    window_ = 0;
    exitStatus_ = -1;
    // Each start rewrites the log; an old one must not count as this run's.
    std::error_code ignored;
    fs::remove(file("log.htm"), ignored);
    const std::string cwd = workingDirectory.empty() ? fs::path(folder()).parent_path().string() : workingDirectory;
    const std::string binary = executable_;
    const std::string errFile = dir_.file("stderr.txt");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The child leaves by _exit(), which skips the exit handlers and stdio buffers it
        // inherited from the test program. The codes tell the failures apart: 126 for the folder,
        // 125 for the user or group, 127 for the exec.
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) {
            dup2(err, 2);
            dup2(err, 1);
        }
        // Defaults come first: the entries of environment_ follow and may replace or unset them.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : environment_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // Groups change before the user, since an ordinary user may no longer change them. The
        // working folder and stderr.txt were entered and opened above, still under the starting
        // user.
        if (gid_ != static_cast<gid_t>(-1) && (setgroups(0, nullptr) != 0 || setgid(gid_) != 0))
            _exit(125);
        if (uid_ != static_cast<uid_t>(-1) && setuid(uid_) != 0)
            _exit(125);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& argument : arguments_)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
}

int GameDriver::runToEnd(const std::vector<std::string>& arguments, std::string& output, double seconds)
{
    const std::vector<std::string> saved = arguments_;
    arguments_ = arguments;
    launch();
    // The child got its own copy of the arguments at the fork, so the usual ones can come back at
    // once.
    arguments_ = saved;
    const int status = waitForExit(seconds);
    output = errors();
    return status;
}

bool GameDriver::windowOpened() const { return log().find("&larr; Creating the window") != std::string::npos; }

bool GameDriver::running()
{
    if (pid_ <= 0)
        return false;
    int status = 0;
    // A child can be reaped only once, so the status is kept here for a later waitForExit().
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exitStatus_ = statusOf(status);
        return false;
    }
    return true;
}

int GameDriver::waitForExit(double seconds)
{
    const double end = now() + seconds;
    // Skipped when the end was already seen; exitStatus_ then holds the answer.
    while (pid_ > 0 && now() < end) {
        int status = 0;
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            exitStatus_ = statusOf(status);
        } else {
            pause(0.05);
        }
    }
    if (pid_ > 0) {
        kill();
        return -1;
    }
    return exitStatus_;
}

int GameDriver::waitForExitPastNotice(double seconds)
{
    // One deadline covers both phases: if the notice takes 12 of 30 seconds, waitForExit() gets
    // the remaining 18.
    const double end = now() + seconds;
    sawNotice_ = false;
    // The notice carries the same title as the game window, so the window class tells them apart.
    while (running() && now() < end) {
        for (unsigned long w : x_.windowsNamed("Orbivex"))
            if (x_.windowClass(w) == "orbivex-notice") {
                sawNotice_ = true;
                x_.focus(w);
                x_.key("Return");
            }
        pause(0.1);
    }
    return waitForExit(std::max(0.0, end - now()));
}

bool GameDriver::start(const std::string& workingDirectory)
{
    if (!x_.isOpen())
        return false;
    // Two outcomes lead to another attempt: the process ended with no window in its log, or it
    // still runs but no game window can be found.
    for (int attempt = 0; attempt < 5; ++attempt) {
        launch(workingDirectory);
        const double end = now() + 60.0;
        while (running() && now() < end && log().find("&rarr; SDLApp.run()") == std::string::npos)
            pause(0.1);
        if (!running()) {
            if (windowOpened())
                return false; // it opened its window and still failed: a real fault
            continue;
        }
        for (unsigned long w : x_.windowsNamed("Orbivex"))
            if (x_.windowClass(w) != "orbivex-notice")
                window_ = w;
        if (window_ == 0) {
            kill();
            continue;
        }
        // Keys go where the focus is; the pointer waits in a corner where
        // it selects nothing.
        x_.focus(window_);
        moveToMenu(-0.98f, 0.98f);
        pause(1.0);
        return true;
    }
    return false;
}

void GameDriver::key(const std::string& keysym, double settle)
{
    x_.focus(window_);
    x_.key(keysym);
    pause(settle);
}

void GameDriver::moveToMenu(float mx, float my)
{
    // Menu y points up, screen y down: in a 640x480 window, (0.5, 0.5) lands 0.75 * 640 = 480
    // pixels across and 0.25 * 480 = 120 down from the window's corner.
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    if (!x_.geometry(window_, x, y, w, h))
        return;
    // The small test window's ratio lies within 1.25..16/9: the viewport is
    // the whole window.
    x_.moveTo(x + static_cast<int>((mx + 1.0f) * 0.5f * static_cast<float>(w)),
              y + static_cast<int>((1.0f - my) * 0.5f * static_cast<float>(h)));
    pause(0.1);
}

void GameDriver::clickMenu(float mx, float my, int button, double settle)
{
    moveToMenu(mx, my);
    x_.click(button);
    pause(settle);
}

Screenshot GameDriver::grab()
{
    // Full screen, the game draws in a window of its own laid over the
    // titled one, whose pixels then stay black: read the screen instead.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    // A window at the origin with exactly the screen's size is taken as full screen.
    x_.screenSize(screenWidth, screenHeight);
    if (x_.geometry(window_, x, y, width, height) && x == 0 && y == 0 && width == screenWidth
        && height == screenHeight)
        return x_.grabScreen(0, 0, width, height);
    return x_.grab(window_);
}

unsigned long GameDriver::awaitRestartNotice(double seconds)
{
    const double end = now() + seconds;
    while (now() < end) {
        pause(0.1);
        for (unsigned long w : x_.windowsNamed("Orbivex"))
            if (x_.windowClass(w) == "orbivex-notice")
                return w;
    }
    return 0;
}

std::string threadBacktraces(pid_t pid)
{
    // The error output is merged in, so a failed attach shows in the returned text; a pipe that
    // cannot be opened gives an empty string.
    const std::string command = "gdb -p " + std::to_string(pid) + " -batch -nx -ex 'thread apply all bt' 2>&1";
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}
