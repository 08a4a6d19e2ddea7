// One line of a menu screen: a fixed label, the action that gives it
// behaviour and the rest of its text, and its text size.
#pragma once

#include <memory>
#include <string>

#include "screens/menuaction.h"

class MenuItem {
public:
    // needsPostProcessingOf: the settings whose post-processing the item
    // works through, for an item that is off without it.
    MenuItem(std::string label, std::unique_ptr<MenuAction> action, float scale = 1.0f,
             const Settings* needsPostProcessingOf = nullptr);
    MenuItem(MenuItem&&) = default;
    MenuItem& operator=(MenuItem&&) = default;

    // The label followed by the action's text.
    std::string text() const;
    MenuAction* action() const;
    void setAction(std::unique_ptr<MenuAction> action);
    // Items that only work through the post-processing are off without it.
    bool enabled() const;
    float scale() const;
    void setScale(float scale);
    // The player (0..3) whose colour, in the palette shown, the item takes
    // in place of the menu's item colour; -1 for none.
    int tintPlayer() const { return tintPlayer_; }
    void setTintPlayer(int player) { tintPlayer_ = player; }

private:
    std::unique_ptr<MenuAction> action_;
    std::string label_;
    float scale_ = 1.0f;
    const Settings* needsPostProcessingOf_ = nullptr;
    int tintPlayer_ = -1;
};
