// One line of a menu screen: a fixed label, the action that gives it
// behaviour and the rest of its text, and its text size.
#pragma once

#include <memory>
#include <string>

#include "math/vec4.h"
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
    // A colour of its own (a player's), in place of the menu's item colour;
    // alpha 0 for none.
    const vec4& tint() const { return tint_; }
    void setTint(const vec4& tint) { tint_ = tint; }

private:
    std::unique_ptr<MenuAction> action_;
    std::string label_;
    float scale_ = 1.0f;
    const Settings* needsPostProcessingOf_ = nullptr;
    vec4 tint_{0.0f, 0.0f, 0.0f, 0.0f};
};
