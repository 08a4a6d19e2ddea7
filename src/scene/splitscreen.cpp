/*
 * Divides a screen rectangle into one viewport per player, cutting at its centre lines so that
 * neighbouring views share an edge.
 */
#include "scene/splitscreen.h"

#include <algorithm>

namespace {

box2 sorted(int x0, int y0, int x1, int y1)
{
    return box2(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
}

} // namespace

std::array<CameraSlot, 4> splitScreen(const box2& s, int players)
{
    const int cx = s.centerX();
    const int cy = s.centerY();
    std::array<CameraSlot, 4> slots{};
    switch (players) {
    case 1:
        slots[0] = {0, sorted(s.x0, s.y0, s.x1, s.y1)};
        break;
    case 2:
        slots[0] = {1, sorted(s.x0, s.y0, cx, s.y1)};
        slots[1] = {0, sorted(cx, s.y0, s.x1, s.y1)};
        break;
    case 3:
        // Player 0 gets the right half cut to half height, centred.
        slots[0] = {1, sorted(s.x0, cy, cx, s.y1)};
        // On a screen with y from 0 to 800, cy is 400 and this view runs from 200 to 600.
        slots[1] = {0, sorted(cx, (s.y0 + cy) / 2, s.x1, (cy + s.y1) / 2)};
        slots[2] = {2, sorted(s.x0, s.y0, cx, cy)};
        break;
    // Any count other than 1, 2 or 3 gets the four quarters.
    default:
        slots[0] = {1, sorted(s.x0, cy, cx, s.y1)};
        slots[1] = {3, sorted(cx, cy, s.x1, s.y1)};
        slots[2] = {2, sorted(s.x0, s.y0, cx, cy)};
        slots[3] = {0, sorted(cx, s.y0, s.x1, cy)};
        break;
    }
    return slots;
}
