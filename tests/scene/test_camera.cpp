// The camera: first copy and smoothing of the worm's frame, the view matrix,
// and the view's rectangle as it fades in, wins and loses.
#include <gtest/gtest.h>

#include <cmath>

#include "roundfixture.h"
#include "scene/camera.h"
#include "scene/gamecontext.h"

namespace {

// Cameras that are updated, never drawn: no drawing, no resources.
GameContext noScreen{600, 800, nullptr, nullptr, nullptr, box2(0, 0, 800, 600), nullptr};

void expectNear(vec3 a, vec3 b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(Camera, FirstUpdateCopiesTheHeadThenFollowsAFractionOfTheWay)
{
    RoundFixture round(0);
    Player& worm = round.addPlayer();
    round.addPlayer(); // a second worm keeps the round undecided
    Camera camera(round.scene.get(), nullptr, 0, box2(0, 0, 400, 600), box2(0, 0, 800, 600), noScreen);
    EXPECT_FALSE(camera.initialized());
    camera.update(0.0, 0.5);
    EXPECT_TRUE(camera.initialized());
    const PlayerPart start = worm.headPart();
    EXPECT_EQ(camera.position(), start.position);
    EXPECT_EQ(camera.forward(), start.forward);

    const double dt = 1.0 / 60.0;
    round.ticks(10);
    const PlayerPart now = worm.headPart();
    camera.update(0.0, dt);
    const float k = 1.0f - std::exp(-8.0f * static_cast<float>(dt)); // about 12.5 %
    EXPECT_NEAR(k, 0.125f, 0.003f);
    expectNear(camera.position(), now.position * k + start.position * (1.0f - k), 1e-6f);
    expectNear(camera.normal(), now.normal * k + start.normal * (1.0f - k), 1e-6f);
    expectNear(camera.side(), now.side * k + start.side * (1.0f - k), 1e-6f);
    expectNear(camera.forward(), now.forward * k + start.forward * (1.0f - k), 1e-6f);
}

TEST(Camera, LooksDownOnTheWormWithTheHeadingUpTheScreen)
{
    RoundFixture round(0);
    round.addPlayer();
    Camera camera(round.scene.get(), nullptr, 0, box2(0, 0, 800, 600), box2(0, 0, 800, 600), noScreen);
    camera.update(0.0, 0.1);
    const mat4 view = camera.viewMatrix();
    // The eye sits 1.5 above the worm: the worm is in front of it, centred
    // a little low, and the heading points up in view space.
    const vec3 worm = view.transformPoint(camera.position());
    EXPECT_LT(worm.z, -1.4f);
    EXPECT_NEAR(worm.x, 0.0f, 1e-4f);
    const vec3 ahead = view.transformVector(camera.forward());
    EXPECT_GT(ahead.y, 0.9f);
    // The mirrored view puts +side on the left of the screen.
    EXPECT_LT(view.transformVector(camera.side()).x, -0.9f);
}

TEST(Camera, ViewGrowsFromItsCentreWinsTheWindowAndLosesItAll)
{
    RoundFixture round(0);
    Player& first = round.addPlayer();
    Player& second = round.addPlayer();
    Camera winner(round.scene.get(), nullptr, 1, box2(400, 0, 800, 600), box2(0, 0, 800, 600), noScreen);
    Camera loser(round.scene.get(), nullptr, 0, box2(0, 0, 400, 600), box2(0, 0, 800, 600), noScreen);
    box2 box;
    ASSERT_TRUE(loser.viewport(1.0, box));
    EXPECT_EQ(box, box2(0, 0, 400, 600));
    ASSERT_TRUE(loser.viewport(0.5, box)); // fading in: half size about the centre
    EXPECT_EQ(box, box2(100, 150, 300, 450));
    EXPECT_FALSE(loser.viewport(0.0, box));

    first.die();
    round.ticks(2); // one part explodes; the round is decided
    ASSERT_FALSE(first.hasBody());
    ASSERT_TRUE(second.winner());
    // 1/1.7 s later the winner has the whole window and the loser nothing.
    for (int i = 0; i < 36; ++i) {
        winner.update(0.0, 1.0 / 60.0);
        loser.update(0.0, 1.0 / 60.0);
    }
    EXPECT_FLOAT_EQ(winner.winFade(), 1.0f);
    EXPECT_FLOAT_EQ(loser.loseFade(), 1.0f);
    ASSERT_TRUE(winner.viewport(1.0, box));
    EXPECT_EQ(box, box2(0, 0, 800, 600));
    EXPECT_FALSE(loser.viewport(1.0, box));
}
