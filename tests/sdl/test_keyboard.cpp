/*
 * Checks the table of held keys: press and release each return whether the key was down before the
 * call, and codes outside the table are ignored.
 */
#include "sdl/keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(SDLKeyboard, PressAndReleaseReportThePreviousState)
{
    SDLKeyboard keyboard;
    EXPECT_FALSE(keyboard.isDown(97));
    EXPECT_FALSE(keyboard.press(97));
    EXPECT_TRUE(keyboard.isDown(97));
    // A second press without a release in between returns true and leaves the key down.
    EXPECT_TRUE(keyboard.press(97));
    EXPECT_FALSE(keyboard.isDown(98)) << "keys are independent";
    EXPECT_TRUE(keyboard.release(97));
    EXPECT_FALSE(keyboard.isDown(97));
    EXPECT_FALSE(keyboard.release(97));
}

TEST(SDLKeyboard, TableCoversCodesZeroTo322Only)
{
    SDLKeyboard keyboard;
    // Both ends of the table and one code inside it.
    for (int key : {0, 276, 322}) {
        EXPECT_FALSE(keyboard.press(key)) << key;
        EXPECT_TRUE(keyboard.isDown(key)) << key;
    }
    // Codes from a hand-edited settings file: never down, never stored.
    for (int key : {-1, 323, 999, -2147483647 - 1, 2147483647}) {
        EXPECT_FALSE(keyboard.press(key)) << key;
        EXPECT_FALSE(keyboard.isDown(key)) << key;
        EXPECT_FALSE(keyboard.release(key)) << key;
    }
}

} // namespace
