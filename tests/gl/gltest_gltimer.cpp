// The GPU timer on a real context: a measured block yields a plausible
// time, and the statistics fold measurements in as documented.
#include "gl/bench.h"
#include "gl/fbo.h"
#include "support/glcontext.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>

namespace {

class GLTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        screen = std::make_unique<FBO>(true);
        screen->use();
        // llvmpipe dates the first time query of a context that has never
        // rendered from zero (it reports the clock's whole reading, minutes);
        // a context the game measures has always drawn frames before.
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
    void drawSomething() {
        for (int i = 0; i < 20; ++i) {
            glClearColor(0.1f * (i % 10), 0.5f, 0.2f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    // Made after the context exists.
    std::unique_ptr<FBO> screen;
};

TEST_F(GLTimerTest, UpdateBeforeAnyMeasurementChangesNothing) {
    GLTimer timer;
    timer.update();
    EXPECT_EQ(timer.average(), 0.0);
    EXPECT_TRUE(std::isinf(timer.minimum()));
    EXPECT_EQ(timer.maximum(), 0.0);
}

TEST_F(GLTimerTest, MeasurementsFeedAverageAndExtremes) {
    GLTimer timer;
    timer.begin();
    drawSomething();
    timer.end();
    glFinish();
    EXPECT_TRUE(timer.available());
    timer.update();
    const double first = timer.maximum();
    EXPECT_GT(first, 0.0) << "twenty full-window clears took no GPU time";
    EXPECT_LT(first, 60e9) << "more than a minute: not a time in nanoseconds";
    EXPECT_EQ(timer.minimum(), first);
    EXPECT_DOUBLE_EQ(timer.average(), first * 0.05);

    timer.begin();
    drawSomething();
    timer.end();
    timer.update();
    EXPECT_EQ(timer.count(), 2);
    EXPECT_LE(timer.minimum(), timer.maximum());
    EXPECT_TRUE(timer.minimum() == first || timer.maximum() == first);
    // The second time is whichever extreme the first is not (or equal).
    const double second = timer.minimum() == first ? timer.maximum() : timer.minimum();
    EXPECT_NEAR(timer.average(), first * 0.05 * 0.95 + second * 0.05, 1e-6 * first);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
