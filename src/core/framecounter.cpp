/*
 * Counts frames against a replaceable clock in two ways. The variable counter measures the real
 * time between ticks and averages the frame rate over a period; the fixed counter advances its
 * time by the same step on each tick.
 */
#include "core/framecounter.h"

#include <SDL.h>

FrameClock FrameClock::sdl()
{
    // SDL counts in milliseconds; 1500 ticks become 1.5 seconds.
    return FrameClock{[] { return SDL_GetTicks() * 0.001; }, [](uint32_t milliseconds) { SDL_Delay(milliseconds); }};
}

FrameCounter::FrameCounter(FrameClock clock) : clock_(std::move(clock))
{
    reset();
}

VariableFrameCounter::VariableFrameCounter(double fpsPeriod, FrameClock clock)
    : FrameCounter(std::move(clock)), fpsPeriod_(fpsPeriod)
{
    reset();
    lastTime_ = lastFpsTime_ = startTime_;
    fps_ = frameTime_ = 0.0;
    firstFrame_ = true;
}

bool VariableFrameCounter::tick()
{
    ++framesSinceFps_;
    ++frameCount_;
    const double t = now();
    elapsed_ = t - startTime_;
    // The first frame has no earlier one to measure from, so it gets a constant.
    frameTime_ = firstFrame_ ? FIRST_FRAME_TIME : t - lastTime_;
    firstFrame_ = false;
    lastTime_ = t;
    if (t - lastFpsTime_ < fpsPeriod_)
        return false;
    // Divides by the time really passed, which may exceed the period: 33 frames in 0.55 s give 60.
    fps_ = framesSinceFps_ / (t - lastFpsTime_);
    framesSinceFps_ = 0;
    lastFpsTime_ = t;
    return true;
}

FixedFrameCounter::FixedFrameCounter(int framesPerSecond, FrameClock clock) : FrameCounter(std::move(clock))
{
    reset();
    firstTick_ = true;
    fps_ = framesPerSecond;
    frameTime_ = 1.0 / framesPerSecond;
    lastTime_ = startTime_;
}

bool FixedFrameCounter::tick()
{
    const double t = now();
    // Adds the nominal step, not measured time: 50 ticks at 50 frames per second make one second.
    elapsed_ += frameTime_;
    ++frameCount_;
    const int wait = static_cast<int>((frameTime_ - (t - lastTime_)) * 1000.0 - SLEEP_MARGIN_MS);
    // A negative wait would turn into a huge unsigned delay.
    if (wait > 0)
        clock_.sleep(static_cast<uint32_t>(wait));
    lastTime_ = t;
    const bool first = firstTick_;
    firstTick_ = false;
    return first;
}
