// The grid of places a head can be: every level is one piece on it, and a
// ring of bodies closes a pocket unless it leaves a gap a head fits through.
#include <gtest/gtest.h>

#include <cmath>

#include "roundfixture.h"
#include "scene/walkgrid.h"

// Every level is one piece a head can crawl all over, and the grid's shell is
// about as many cells as the level's area holds (a hole in the sampling
// would cut a level in two or thin the shell out).
TEST(WalkGrid, EveryLevelIsOnePieceOfCells)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        RoundFixture round(level);
        const WalkGrid& grid = round.scene->walkGrid();
        WalkGrid::Blocked none;
        grid.prepare(none);
        WalkGrid::Search search;
        ASSERT_GT(grid.cellCount(), 0);
        EXPECT_EQ(grid.room(0, none, none, grid.cellCount() + 1, search), grid.cellCount());
    }
    // The ball: its shell at the head's clearance, in cells of the grid.
    RoundFixture ball(0);
    const float radius = 0.8f + Player::CLEARANCE;
    const float cells = 4.0f * 3.14159265f * radius * radius / (WalkGrid::CELL * WalkGrid::CELL);
    EXPECT_GT(ball.scene->walkGrid().cellCount(), cells);
    EXPECT_LT(ball.scene->walkGrid().cellCount(), 2.0f * cells);
    EXPECT_EQ(ball.scene->walkGrid().cellAt(vec3(0.0f)), -1) << "the ball's middle is no place for a head";
}

// A ring of body balls around the top of the ball level: the head inside
// has only the cap for room unless the ring has a gap wider than a head
// needs to pass between two balls.
TEST(WalkGrid, ARingOfBodiesClosesAPocketUnlessAHeadFitsThroughItsGap)
{
    RoundFixture round(0);
    const WalkGrid& grid = round.scene->walkGrid();
    const float radius = 0.8f + Player::CLEARANCE;
    const float ringAngle = 0.4f; // from the top, in radians
    auto onBall = [&](float polar, float around) {
        return vec3(std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around), std::cos(polar)) * radius;
    };
    struct Case {
        const char* name;
        float gap; // along the ring, between the balls either side of it
        bool closed;
    };
    const Case cases[] = {
        {"no gap", 0.0f, true},
        {"a gap narrower than a head needs", 0.12f, true},
        {"a gap a head passes through", 0.3f, false},
    };
    const float ringLength = 2.0f * 3.14159265f * radius * std::sin(ringAngle);
    const int cap = grid.cellCount() + 1;
    WalkGrid::Search search;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalkGrid::Blocked bodies, none;
        grid.prepare(bodies);
        grid.prepare(none);
        const float spacing = 0.03f;
        for (float along = c.gap; along < ringLength - 1e-4f; along += spacing)
            grid.blockAround(onBall(ringAngle, along / ringLength * 2.0f * 3.14159265f), Player::BODY_HIT_DISTANCE,
                             bodies);
        if (c.gap > 0.0f)
            grid.blockAround(onBall(ringAngle, 0.0f), Player::BODY_HIT_DISTANCE, bodies);
        const int inside = grid.room(grid.cellAt(onBall(0.0f, 0.0f)), bodies, none, cap, search);
        const int outside = grid.room(grid.cellAt(onBall(3.0f, 0.0f)), bodies, none, cap, search);
        if (c.closed) {
            EXPECT_LT(inside, grid.cellCount() / 10);
            EXPECT_GT(outside, grid.cellCount() * 3 / 4);
        }
        else {
            EXPECT_EQ(inside, outside);
        }
        // A walled-off count never passes what was asked for.
        EXPECT_EQ(grid.room(grid.cellAt(onBall(3.0f, 0.0f)), bodies, none, 50, search), 50);
    }
}

// Rounds on the same level share one grid (fair starts try a round out in
// copies of it); another level has its own.
TEST(WalkGrid, RoundsOnOneLevelShareItsGrid)
{
    RoundFixture first(2), second(2, 99), other(3);
    EXPECT_EQ(&first.scene->walkGrid(), &second.scene->walkGrid());
    EXPECT_NE(&first.scene->walkGrid(), &other.scene->walkGrid());
}
