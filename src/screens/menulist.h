// The items of one menu screen, its selection and where each item sits.
// Kept apart from the drawing so the layout and the hit boxes can be checked
// without a GL context.
//
// Menu units: y from -1 (bottom) to 1 (top), x scaled alike, so x = +-aspect
// are the viewport's edges.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "math/vec2.h"
#include "screens/menuitem.h"

// A hit rectangle in menu units; the left and bottom edges belong to it, the
// right and top edges do not.
struct MenuBox {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    bool contains(vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};

class MenuList {
public:
    // Width of a text in pixels of the font picture.
    using TextWidth = std::function<int(const std::string&)>;

    static constexpr float ITEM_HEIGHT = 0.2f;
    static constexpr float TEXT_SIZE = 0.2f;

    explicit MenuList(std::vector<MenuItem> items);

    int count() const { return static_cast<int>(items_.size()); }
    MenuItem& item(int i) { return items_.at(static_cast<size_t>(i)); }
    const MenuItem& item(int i) const { return items_.at(static_cast<size_t>(i)); }
    MenuItem& last() { return items_.back(); }
    int selected() const { return selected_; }

    // Returns whether the selection moved.
    bool select(int i);
    // The item's text, framed "< ... >" when it is the selected, working item.
    std::string itemText(int i) const;
    // Items stacked from the top, centred on y = 0.1, each 0.2 x scale high;
    // or, once keepFirstAt(y) was called, stacked down from the first at y.
    vec2 itemPosition(int i) const;
    // For a screen that gained items: the first stays where it was on the
    // screen's shorter list, clear of the title, and the rest follow below.
    void keepFirstAt(float y)
    {
        firstAt_ = y;
        firstKept_ = true;
    }
    // One glyph cell high at the standard text size, whatever the item's scale.
    MenuBox itemBox(int i, const TextWidth& textWidth, int cellHeight) const;
    // The first item whose box holds p, or -1.
    int itemAt(vec2 p, const TextWidth& textWidth, int cellHeight) const;

private:
    std::vector<MenuItem> items_;
    int selected_ = 0;
    bool firstKept_ = false;
    float firstAt_ = 0.0f;
};
