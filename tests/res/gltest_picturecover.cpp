// Where a picture holds anything: the cells around its covered pixels,
// joined into rectangles row by row and down the rows.
#include "res/picturecover.h"
#include "sdl/image.h"
#include "support/glcontext.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// 40 x 36 pixels: 3 x 3 cells of 16, the last column and row cut short.
constexpr int WIDTH = 40;
constexpr int HEIGHT = 36;

struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pixels;
    uint32_t pixel;
    std::vector<PictureCover::Rect> rects;
};

TEST(PictureCover, CoversTheCellsAroundEveryPixelWithAnyAlphaInDisjointRectangles)
{
    ensureSDL();
    const float third = 16.0f / HEIGHT;
    const float twoThirds = 32.0f / HEIGHT;
    const Case cases[] = {
        {"transparent", {}, 0u, {}},
        {"colour without alpha", {{20, 2}}, 0x00FFFFFFu, {}},
        {"one faint pixel", {{20, 2}}, 0x01000000u, {{0.0f, 0.0f, 1.0f, twoThirds}}},
        // Two rows of the same span make one rectangle.
        {"one column of cells", {{20, 2}, {20, 35}}, 0xFF000000u, {{0.0f, 0.0f, 1.0f, 1.0f}}},
        {"opposite corners",
         {{0, 0}, {39, 35}},
         0xFF000000u,
         {{0.0f, 0.0f, 0.8f, third}, {0.0f, third, 1.0f, twoThirds}, {0.4f, twoThirds, 1.0f, 1.0f}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> pixels(WIDTH * HEIGHT, 0u);
        for (const auto& [x, y] : c.pixels)
            pixels[static_cast<size_t>(y * WIDTH + x)] = c.pixel;
        const std::string file = dir.file("picture.png");
        writePNG(file, WIDTH, HEIGHT, pixels);

        const PictureCover cover{Image(file)};
        ASSERT_EQ(cover.rects().size(), c.rects.size());
        for (size_t i = 0; i < c.rects.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(cover.rects()[i].x0, c.rects[i].x0);
            EXPECT_FLOAT_EQ(cover.rects()[i].y0, c.rects[i].y0);
            EXPECT_FLOAT_EQ(cover.rects()[i].x1, c.rects[i].x1);
            EXPECT_FLOAT_EQ(cover.rects()[i].y1, c.rects[i].y1);
        }
    }
}

} // namespace
