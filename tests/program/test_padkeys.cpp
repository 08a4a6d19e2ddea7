/*
 * Feeds one PadKeys a series of direction snapshots and checks that a key comes out only when its
 * direction goes from released to held, so each result depends on the calls before it.
 */
#include "program/padkeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Keys = std::vector<int>;

TEST(PadKeys, ADirectionCountsOnceUntilItIsReleased)
{
    PadKeys keys;
    gamepad::Directions d;
    EXPECT_EQ(Keys(), keys.newlyHeld(d));
    d.down = true;
    EXPECT_EQ(Keys{SDLK_DOWN}, keys.newlyHeld(d));
    EXPECT_EQ(Keys(), keys.newlyHeld(d)) << "held, not pressed again";
    d.right = true;
    EXPECT_EQ(Keys{SDLK_RIGHT}, keys.newlyHeld(d));
    d = gamepad::Directions();
    EXPECT_EQ(Keys(), keys.newlyHeld(d));
    d.down = true;
    d.up = true;
    d.left = true;
    EXPECT_EQ((Keys{SDLK_UP, SDLK_DOWN, SDLK_LEFT}), keys.newlyHeld(d));
}

} // namespace
