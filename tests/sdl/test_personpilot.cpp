// A person's keys as steering commands: each key, both, neither, and key
// codes the keyboard has no entry for.
#include <gtest/gtest.h>

#include "sdl/keyboard.h"
#include "sdl/personpilot.h"

TEST(PersonPilot, TurnKeysBecomeTheTicksCommand)
{
    struct Case {
        const char* name;
        bool left;
        bool right;
        int input;
        bool turning;
    };
    // Left counts as -1 and right as +1, so both together give 0 just as neither does; input()
    // cannot tell those two apart, turning() can.
    const Case cases[] = {
        {"neither", false, false, 0, false},
        {"left", true, false, -1, true},
        {"right", false, true, 1, true},
        {"both: straight on, but slowed", true, true, 0, true},
    };
    const int LEFT_KEY = 97, RIGHT_KEY = 100, OTHER_KEY = 106;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDLKeyboard keyboard;
        // An unrelated key is down in every case, so a pilot that reacted to other keys would fail
        // the first one.
        keyboard.press(OTHER_KEY);
        if (c.left)
            keyboard.press(LEFT_KEY);
        if (c.right)
            keyboard.press(RIGHT_KEY);
        const SteeringCommand command = PersonPilot(LEFT_KEY, RIGHT_KEY).command(keyboard);
        EXPECT_EQ(command.leftHeld(), c.left);
        EXPECT_EQ(command.rightHeld(), c.right);
        EXPECT_EQ(command.input(), c.input);
        EXPECT_EQ(command.turning(), c.turning);
    }
}

TEST(PersonPilot, KeyCodesOutOfRangeNeverCountAsHeld)
{
    SDLKeyboard keyboard;
    // With every valid key down, a bad code that got wrapped or clamped into the table would read
    // as held and fail the test.
    for (int key = 0; key < SDLKeyboard::KEY_COUNT; ++key)
        keyboard.press(key);
    // KEY_COUNT itself is the first code past the end.
    for (const int bad : {-1, SDLKeyboard::KEY_COUNT, 65535})
        EXPECT_EQ(PersonPilot(bad, bad).command(keyboard), SteeringCommand::none()) << bad;
}
