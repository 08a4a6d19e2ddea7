// Frames to ticks: every whole tick of the time shown is run, at most ten a
// frame, and the rest of a tick waits for the next frame.
#include <gtest/gtest.h>

#include "scene/tickclock.h"

TEST(TickClock, RunsEveryWholeTickOfTheFramesWhateverTheirRate)
{
    struct Case {
        double fps;
        int frames;
        int ticks; // whole ticks in frames / fps seconds
    };
    const Case cases[] = {{20.0, 20, 40}, {60.0, 60, 40}, {144.0, 144, 40}, {40.0, 40, 40}, {7.0, 7, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        TickClock clock;
        int ticks = 0;
        for (int f = 0; f < c.frames; ++f) {
            const int due = clock.advance(1.0 / c.fps);
            EXPECT_LE(due, TickClock::MAX_TICKS_PER_FRAME);
            ticks += due;
        }
        // A second of frames is 40 ticks, give or take the one the rounding
        // of the frames' times leaves pending.
        EXPECT_NEAR(ticks, c.ticks, 1);
        EXPECT_LT(clock.pending(), TickClock::TICK);
    }
}

TEST(TickClock, ALongFrameRunsTenTicksAndDropsTheBacklog)
{
    TickClock clock;
    EXPECT_EQ(clock.advance(1.0), TickClock::MAX_TICKS_PER_FRAME);
    EXPECT_EQ(clock.pending(), 0.0);
    EXPECT_EQ(clock.advance(0.0), 0);
    // A stalled machine neither runs more nor owes them afterwards.
    EXPECT_EQ(clock.advance(1e6), TickClock::MAX_TICKS_PER_FRAME);
    EXPECT_EQ(clock.advance(TickClock::TICK * 0.5), 0);
    EXPECT_EQ(clock.advance(TickClock::TICK * 0.5), 1);
}

TEST(TickClock, DoubleSpeedRunsTwiceTheTicks)
{
    TickClock clock;
    int ticks = 0;
    for (int f = 0; f < 60; ++f)
        ticks += clock.advance(1.0 / 60.0, 2.0);
    EXPECT_NEAR(ticks, 80, 1);
    // Time that goes backwards or is not a number of frames runs nothing.
    EXPECT_EQ(clock.advance(-5.0), 0);
}
