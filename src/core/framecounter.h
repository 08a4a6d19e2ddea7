// Frame timing for the main loop: the time since the loop started, the
// duration of the last frame and a frames-per-second figure. The variable
// counter follows the clock (the game uses it); the fixed one advances by
// a constant step and sleeps to hold its rate.
#pragma once

#include <cstdint>
#include <functional>

// Where the counters read the time and how they wait. SDL's millisecond
// ticks and SDL_Delay by default; tests give their own clock.
struct FrameClock {
    std::function<double()> now;
    std::function<void(uint32_t milliseconds)> sleep;

    static FrameClock sdl();
};

class FrameCounter {
public:
    explicit FrameCounter(FrameClock clock);
    virtual ~FrameCounter() = default;

    // Seconds on the shared clock.
    double now() const { return clock_.now(); }
    double fps() const { return fps_; }
    double frameTime() const { return frameTime_; }
    double elapsed() const { return elapsed_; }
    // Counts one frame; true when a new fps() figure is available.
    virtual bool tick() = 0;
    int frameCount() const { return frameCount_; }
    // Restarts the elapsed time from now (nothing else).
    void reset() { startTime_ = now(); }

protected:
    FrameClock clock_;
    double startTime_ = 0.0;
    double elapsed_ = 0.0;
    double fps_ = 0.0;
    double frameTime_ = 0.0;
    int frameCount_ = 0;
};

class VariableFrameCounter : public FrameCounter {
public:
    // The first frame has no predecessor to measure against: it counts as this long.
    static constexpr double FIRST_FRAME_TIME = 1.0 / 30.0;

    explicit VariableFrameCounter(double fpsPeriod, FrameClock clock = FrameClock::sdl());
    bool tick() override;

private:
    int framesSinceFps_ = 0;
    double lastTime_ = 0.0;
    double fpsPeriod_ = 1.0;
    double lastFpsTime_ = 0.0;
    bool firstFrame_ = true;
};

class FixedFrameCounter : public FrameCounter {
public:
    // Wakes up this early, as the system's sleep tends to overshoot.
    static constexpr double SLEEP_MARGIN_MS = 10.0;

    explicit FixedFrameCounter(int framesPerSecond, FrameClock clock = FrameClock::sdl());
    // elapsed() is simulated time: frameTime() per tick, whatever the clock says.
    bool tick() override;

private:
    bool firstTick_ = true;
    double lastTime_ = 0.0;
};
