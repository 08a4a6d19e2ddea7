/*
 * Reduces a picture's alpha channel to a few rectangles once, in the constructor. Pixels mark the
 * cells they fall in, each marked cell spreads to its neighbours, and the spread cells are merged
 * row by row into rectangles given as fractions of the picture's size. Both cell grids are
 * numbered row * columns + column. An empty picture leaves the list empty.
 */
#include "res/picturecover.h"

#include "sdl/image.h"

#include <algorithm>
#include <cstdint>

PictureCover::PictureCover(const Image& picture)
{
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0)
        return;
    // Rounded up so that a partial cell at the edge counts: a width of 100 gives (100 + 15) / 16 =
    // 7 columns, the last one 4 pixels wide.
    const int columns = (width + CELL - 1) / CELL;
    const int rows = (height + CELL - 1) / CELL;

    std::vector<char> holding(static_cast<size_t>(columns * rows), 0);
    const std::vector<uint32_t>& pixels = picture.pixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[static_cast<size_t>(y) * width + x] >> 24) != 0)
                holding[static_cast<size_t>((y / CELL) * columns + x / CELL)] = 1;
    // Each holding cell with its neighbours.
    std::vector<char> covered(holding.size(), 0);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (holding[static_cast<size_t>(row * columns + column)])
                for (int r = std::max(0, row - 1); r <= std::min(rows - 1, row + 1); ++r)
                    for (int c = std::max(0, column - 1); c <= std::min(columns - 1, column + 1); ++c)
                        covered[static_cast<size_t>(r * columns + c)] = 1;

    // One rectangle per run of covered cells in a row; a run under one of
    // the same columns in the row above lengthens that rectangle instead.
    const auto fraction = [](int cells, int size) { return std::min(cells * CELL, size) / static_cast<float>(size); };
    std::vector<Rect> openAbove;
    for (int r = 0; r < rows; ++r) {
        std::vector<Rect> open;
        for (int c = 0; c < columns;) {
            if (!covered[static_cast<size_t>(r * columns + c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && covered[static_cast<size_t>(r * columns + end)])
                ++end;
            // fraction() stops at the picture's edge: 7 cells of a 100-pixel width give min(112,
            // 100) / 100 = 1.
            Rect rect{fraction(c, width), fraction(r, height), fraction(end, width), fraction(r + 1, height)};
            // Exact float comparison works here, since equal columns go through the same division.
            const auto above = std::find_if(openAbove.begin(), openAbove.end(), [&](const Rect& a) {
                return a.x0 == rect.x0 && a.x1 == rect.x1;
            });
            if (above != openAbove.end()) {
                rect.y0 = above->y0;
                // What stays in openAbove after the row has ended there.
                openAbove.erase(above);
            }
            open.push_back(rect);
            c = end;
        }
        // Rectangles not continued in this row are finished.
        rects_.insert(rects_.end(), openAbove.begin(), openAbove.end());
        openAbove = std::move(open);
    }
    // Rectangles that reach the bottom row are still open when the loop ends.
    rects_.insert(rects_.end(), openAbove.begin(), openAbove.end());
}
