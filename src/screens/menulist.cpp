/*
 * Works out the layout afresh from the item scales on each call, so hit boxes follow changes in
 * text or selection.
 */
#include "screens/menulist.h"

MenuList::MenuList(std::vector<MenuItem> items) : items_(std::move(items)) {}

bool MenuList::select(int i)
{
    if (i == selected_)
        return false;
    selected_ = i;
    return true;
}

std::string MenuList::itemText(int i) const
{
    const MenuItem& it = item(i);
    if (i == selected_ && it.action() && it.enabled())
        return "< " + it.text() + " >";
    return it.text();
}

vec2 MenuList::itemPosition(int i) const
{
    float total = 0.0f;
    float above = 0.0f;
    for (int k = 0; k < count(); ++k) {
        const float h = ITEM_HEIGHT * item(k).scale();
        total += h;
        if (k < i)
            above += h;
    }
    // Three items of scale 1 total 0.6, so the first sits at 0.1 + 0.3 = 0.4 and the next at 0.2
    // and 0.0.
    return vec2(0.0f, (firstKept_ ? firstAt_ : 0.1f + total * 0.5f) - above);
}

MenuBox MenuList::itemBox(int i, const TextWidth& textWidth, int cellHeight) const
{
    const vec2 c = itemPosition(i);
    // Measures the framed text, so the selected item's box also covers its "<" and ">".
    const float w = static_cast<float>(textWidth(itemText(i))) * TEXT_SIZE / static_cast<float>(cellHeight);
    return MenuBox{c.x - w * 0.5f, c.y - TEXT_SIZE * 0.5f, c.x + w * 0.5f, c.y + TEXT_SIZE * 0.5f};
}

int MenuList::itemAt(vec2 p, const TextWidth& textWidth, int cellHeight) const
{
    for (int i = 0; i < count(); ++i)
        if (itemBox(i, textWidth, cellHeight).contains(p))
            return i;
    return -1;
}
