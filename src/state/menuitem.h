// One line of a menu screen: a fixed label, the action that gives it
// behaviour and the rest of its text, and its text size.
#pragma once

#include <memory>
#include <string>

#include "state/menuaction.h"

class MenuItem {
public:
    MenuItem(std::string label, std::unique_ptr<MenuAction> action, float scale = 1.0f,
             bool needsPostProcessing = false);
    virtual ~MenuItem() = default;
    MenuItem(MenuItem&&) = default;
    MenuItem& operator=(MenuItem&&) = default;

    // The label followed by the action's text.
    virtual std::string text() const;
    virtual MenuAction* action() const;
    virtual void setAction(std::unique_ptr<MenuAction> action);
    // Items that only work through the post-processing are off without it.
    virtual bool enabled() const;
    virtual float scale() const;
    virtual void setScale(float scale);

private:
    std::unique_ptr<MenuAction> action_;
    std::string label_;
    float scale_ = 1.0f;
    bool needsPostProcessing_ = false;
};
