#include "core/framecounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock the test moves by hand; sleeps are recorded, not slept.
struct FakeClock {
    double time = 100.0;
    std::vector<uint32_t> sleeps;

    FrameClock clock()
    {
        return FrameClock{[this] { return time; }, [this](uint32_t ms) { sleeps.push_back(ms); }};
    }
};

TEST(VariableFrameCounter, FirstFrameLastsAThirtiethThenFollowsTheClock)
{
    FakeClock fake;
    VariableFrameCounter counter(1.0, fake.clock());
    EXPECT_EQ(0.0, counter.fps());
    EXPECT_EQ(0.0, counter.frameTime());

    fake.time = 100.5;
    counter.tick();
    EXPECT_DOUBLE_EQ(1.0 / 30.0, counter.frameTime());
    EXPECT_DOUBLE_EQ(0.5, counter.elapsed());

    fake.time = 100.52;
    counter.tick();
    EXPECT_NEAR(0.02, counter.frameTime(), 1e-9);
    EXPECT_NEAR(0.52, counter.elapsed(), 1e-9);
    EXPECT_EQ(2, counter.frameCount());
    EXPECT_TRUE(fake.sleeps.empty()) << "the variable counter never waits";
}

TEST(VariableFrameCounter, ReportsTheFrameRateOncePerPeriod)
{
    FakeClock fake;
    VariableFrameCounter counter(1.0, fake.clock());
    // Frames of 1/32 s (exact in binary): a new figure at 1 s, 2 s, 3 s.
    std::vector<int> reportedAt;
    for (int frame = 1; frame <= 100; ++frame) {
        fake.time = 100.0 + frame / 32.0;
        if (counter.tick())
            reportedAt.push_back(frame);
    }
    EXPECT_EQ((std::vector<int>{32, 64, 96}), reportedAt);
    EXPECT_DOUBLE_EQ(32.0, counter.fps());
}

TEST(VariableFrameCounter, ResetRestartsElapsedButTheFirstFigureCoversLoading)
{
    FakeClock fake;
    VariableFrameCounter counter(1.0, fake.clock());
    // Two seconds of loading, then the loop resets the counter and starts.
    fake.time = 102.0;
    counter.reset();
    fake.time = 102.1;
    EXPECT_TRUE(counter.tick());
    EXPECT_NEAR(0.1, counter.elapsed(), 1e-9);
    EXPECT_NEAR(1.0 / 2.1, counter.fps(), 1e-9);
}

TEST(FixedFrameCounter, AdvancesByTheStepAndSleepsTheRestOfTheFrame)
{
    FakeClock fake;
    FixedFrameCounter counter(50, fake.clock());
    EXPECT_EQ(50.0, counter.fps());
    EXPECT_DOUBLE_EQ(0.02, counter.frameTime());

    // The first tick comes at once: the whole frame less the margin is slept.
    EXPECT_TRUE(counter.tick());
    // 5 ms spent on the next frame: 20 - 5 - 10 = 5 ms left to sleep.
    fake.time += 0.005;
    EXPECT_FALSE(counter.tick());
    // A frame longer than the step: no sleep.
    fake.time += 0.05;
    EXPECT_FALSE(counter.tick());
    EXPECT_EQ((std::vector<uint32_t>{10, 5}), fake.sleeps);
    EXPECT_DOUBLE_EQ(0.06, counter.elapsed()) << "simulated time, not the clock";
    EXPECT_EQ(3, counter.frameCount());
}

} // namespace
