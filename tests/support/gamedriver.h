// Runs the real game for end-to-end tests: a scratch copy of the executable
// and its data/, started under $DISPLAY with dummy audio, driven through
// real X input and watched through its window, log, settings and exit
// status. A start whose window never opened (the X connection fails at
// random here) is tried again.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/tempdir.h"
#include "support/xdisplay.h"

class GameDriver {
public:
    // Small and windowed, so that frames come quickly on the CPU renderer.
    static constexpr const char* SMALL_WINDOW_SETTINGS =
        "[graphics]\nresolution=1\nfullscreen=false\nusePostProcessing=true\nuseHDR=true\n"
        "blurQuality=true\ngammaModifier=2\n";

    GameDriver();
    // Runs an executable found elsewhere (an installed game) that keeps
    // orbivex.ini and log.htm in filesFolder; the scratch folder only
    // catches its standard error.
    GameDriver(const std::string& executable, const std::string& filesFolder);
    // Ends a game still running.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // The scratch folder holding orbivex, data/, and what the game writes.
    const std::string& folder() const { return dir_.path(); }
    // A file where the game keeps orbivex.ini and log.htm.
    std::string file(const std::string& name) const { return filesFolder_ + "/" + name; }
    std::string read(const std::string& name) const { return readFileBytes(file(name)); }
    void writeSettings(const std::string& text) { writeFileBytes(file("orbivex.ini"), text); }

    // Given to the game at every start after its name (none by default).
    void setArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
    // Runs the game with these arguments to its end (no window is waited
    // for) and returns its exit status, -1 when it ran past `seconds`;
    // what it printed on standard output and error goes to `output`.
    int runToEnd(const std::vector<std::string>& arguments, std::string& output, double seconds = 60.0);

    // Set in the game's environment at every start (value nullptr: unset).
    void setEnvironment(const std::string& name, const char* value);
    // Later starts run under this user and group (a root test needs another
    // user to meet a folder it cannot write).
    void runAs(uid_t uid, gid_t gid);

    // Starts the game from workingDirectory (the scratch folder's parent
    // when empty) and waits until its main loop runs and a frame was drawn.
    // Retries a start whose window never opened; false when none did.
    bool start(const std::string& workingDirectory = "");
    // One start without waiting (for runs expected to fail).
    void launch(const std::string& workingDirectory = "");
    // The window of this run opened (its log says so).
    bool windowOpened() const;
    // Exit status, or -1 when it had not ended after `seconds` (it is then
    // killed). The status of a run already seen ending by running() or
    // start() counts too.
    int waitForExit(double seconds = 30.0);
    bool running();
    // waitForExit for a run that ends with an error: a notice the game shows
    // on its way out is dismissed with Return (sawNotice() then says so).
    int waitForExitPastNotice(double seconds = 30.0);
    bool sawNotice() const { return sawNotice_; }
    // The running game's process id, -1 when none runs.
    pid_t pid() const { return pid_; }
    // Ends the game at once with SIGKILL (nothing when it is not running).
    void kill();

    XDisplay& x() { return x_; }
    unsigned long window() const { return window_; }
    // A key press and release, then `settle` seconds for the game to react
    // (a screen switch fades over a third of a second).
    void key(const std::string& keysym, double settle = 0.6);
    // Moves the pointer to menu coordinates (viewport units: -1..1 across,
    // y up), then presses and releases the button.
    void moveToMenu(float x, float y);
    void clickMenu(float x, float y, int button = 1, double settle = 0.6);
    Screenshot grab();
    // The restart notice's window once it shows, or 0 after `seconds`.
    unsigned long awaitRestartNotice(double seconds = 10.0);

    std::string log() const { return read("log.htm"); }
    std::string errors() const { return readFileBytes(dir_.file("stderr.txt")); }

private:

    TempDir dir_;
    std::string executable_;
    std::string filesFolder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment_; // nullopt: unset
    std::vector<std::string> arguments_;
    uid_t uid_ = static_cast<uid_t>(-1);
    gid_t gid_ = static_cast<gid_t>(-1);
    XDisplay x_;
    pid_t pid_ = -1;
    int exitStatus_ = -1; // of the last run, once it ended
    unsigned long window_ = 0;
    bool sawNotice_ = false;
};

// Every thread's call stack of a running process, by gdb (for a report on a
// game that hangs).
std::string threadBacktraces(pid_t pid);
