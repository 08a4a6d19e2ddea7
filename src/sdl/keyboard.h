// Which keys are held, by SDL 1.2 key code. The event loop presses and
// releases; the worms poll it while they update.
#pragma once

class SDLKeyboard {
public:
    // SDLK_LAST: codes run from 0 to 322.
    static constexpr int KEY_COUNT = 323;

    SDLKeyboard() = default;

    // A code without an entry (a hand-edited setting) is never down.
    bool isDown(int key) const;
    // Marks the key down; returns whether it already was.
    bool press(int key);
    // Marks the key up; returns whether it was down.
    bool release(int key);

private:
    static bool inTable(int key) { return key >= 0 && key < KEY_COUNT; }

    bool keys_[KEY_COUNT] = {};
};
