// Runs the real game for end-to-end tests: a scratch copy of the executable
// and its data/, started under $DISPLAY with dummy audio, driven through
// real X input and watched through its window, log, settings and exit
// status. A start whose window never opened (the X connection fails at
// random here) is tried again.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/tempdir.h"
#include "support/xdisplay.h"

class GameDriver {
public:
    // Small and windowed, so that frames come quickly on the CPU renderer.
    static constexpr const char* SMALL_WINDOW_SETTINGS =
        "[graphics]\nresolution=1\nfullscreen=false\nusePostProcessing=true\nuseHDR=true\n"
        "blurQuality=true\ngammaModifier=2\n";

    GameDriver();
    // Ends a game still running.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // The scratch folder holding orbivex, data/, and what the game writes.
    const std::string& folder() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    std::string read(const std::string& name) const { return readFileBytes(file(name)); }
    void writeSettings(const std::string& text) { writeFileBytes(file("orbivex.ini"), text); }

    // Starts the game from workingDirectory (the scratch folder's parent
    // when empty) and waits until its main loop runs and a frame was drawn.
    // Retries a start whose window never opened; false when none did.
    bool start(const std::string& workingDirectory = "");
    // One start without waiting (for runs expected to fail).
    void launch(const std::string& workingDirectory = "");
    // The window of this run opened (its log says so).
    bool windowOpened() const;
    // Exit status, or -1 when it had not ended after `seconds` (it is then killed).
    int waitForExit(double seconds = 30.0);
    bool running();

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

    std::string log() const { return read("log.htm"); }
    std::string errors() const { return readFileBytes(dir_.file("stderr.txt")); }

private:
    void kill();

    TempDir dir_;
    XDisplay x_;
    pid_t pid_ = -1;
    unsigned long window_ = 0;
};
