// Which worm a person's view follows: its own, then, once its body is gone,
// the living worms in turn as the person's keys choose, and at the end a
// computer that won.
#include <gtest/gtest.h>

#include "roundfixture.h"
#include "scene/spectator.h"

namespace {

struct StraightOn : Pilot {
    int decide(const Player&) override { return 0; }
};

// One person (worm 0), `people` - 1 more people, then `computers` computers.
struct WatchFixture : RoundFixture {
    WatchFixture(int people, int computers) : RoundFixture(0, 7)
    {
        for (int i = 0; i < people; ++i)
            addPlayer();
        for (int i = 0; i < computers; ++i)
            addComputer(std::make_unique<StraightOn>());
        ticks(10); // bodies of a few balls, which take ticks to explode
    }

    // Ticks until the worm's body has exploded away.
    void killAndWait(int worm)
    {
        scene->player(worm).die();
        for (int t = 0; t < 200 && scene->player(worm).hasBody(); ++t)
            ticks(1);
        ASSERT_FALSE(scene->player(worm).hasBody());
    }
};

} // namespace

TEST(Spectator, WatchesTheLivingWormsInTurnOnceItsOwnBodyIsGone)
{
    WatchFixture round(1, 3);
    Spectator view(0, true);
    view.update(*round.scene);
    EXPECT_EQ(view.followed(), 0);
    EXPECT_FALSE(view.watching());

    round.scene->player(0).die();
    round.ticks(1);
    ASSERT_TRUE(round.scene->player(0).hasBody());
    view.update(*round.scene);
    EXPECT_EQ(view.followed(), 0) << "its own explosion is shown first";

    round.killAndWait(0);
    view.update(*round.scene);
    EXPECT_EQ(view.followed(), 1);
    EXPECT_TRUE(view.watching());

    // Right goes on, left goes back, both wrapping past the person's own
    // dead worm.
    const struct {
        int direction;
        int followed;
    } presses[] = {{1, 2}, {1, 3}, {1, 1}, {-1, 3}, {-1, 2}, {0, 2}};
    int step = 0;
    for (const auto& press : presses) {
        view.turn(*round.scene, press.direction);
        view.update(*round.scene);
        EXPECT_EQ(view.followed(), press.followed) << "press " << step++;
    }

    // A dead worm is skipped; the one watched moves on once its body is gone.
    round.scene->player(3).die();
    view.turn(*round.scene, 1);
    EXPECT_EQ(view.followed(), 1);
    round.killAndWait(1);
    view.update(*round.scene);
    EXPECT_EQ(view.followed(), 2);
}

TEST(Spectator, ADecidedRoundShowsAComputerThatWonOrTheViewsOwnWorm)
{
    {
        SCOPED_TRACE("a computer wins");
        WatchFixture round(1, 2);
        Spectator view(0, true);
        round.killAndWait(0);
        view.update(*round.scene);
        ASSERT_EQ(view.followed(), 1);
        round.killAndWait(1);
        ASSERT_TRUE(round.scene->decided());
        view.update(*round.scene);
        EXPECT_EQ(view.followed(), 2);
        view.turn(*round.scene, 1);
        EXPECT_EQ(view.followed(), 2) << "keys change nothing once decided";
    }
    {
        SCOPED_TRACE("a person wins");
        WatchFixture round(2, 1);
        Spectator view(0, true);
        round.killAndWait(0);
        view.update(*round.scene);
        ASSERT_EQ(view.followed(), 1);
        round.killAndWait(2);
        ASSERT_TRUE(round.scene->player(1).winner());
        view.update(*round.scene);
        EXPECT_EQ(view.followed(), 0) << "the winner's own view shows the win";
    }
}

TEST(Spectator, AViewThatMayNotWatchKeepsItsOwnWorm)
{
    WatchFixture round(3, 0);
    Spectator view(0, false);
    round.killAndWait(0);
    view.update(*round.scene);
    view.turn(*round.scene, 1);
    EXPECT_EQ(view.followed(), 0);
    EXPECT_FALSE(view.watching());
}
