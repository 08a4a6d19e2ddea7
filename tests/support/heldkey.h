// A key held down through XTest for as long as the object lives, the way a
// player keeps a turn key pressed. XDisplay::key() presses and releases at
// once; steering needs the key down across many frames.
#pragma once

#include <string>

class HeldKey {
public:
    // Presses keysym ("Left", "a", "KP_4" ...) on its own X connection.
    explicit HeldKey(const std::string& keysym);
    // Releases it.
    ~HeldKey();
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

    bool pressed() const { return pressed_; }

private:
    void* display_ = nullptr;
    unsigned int code_ = 0;
    bool pressed_ = false;
};
