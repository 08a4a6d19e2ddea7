// The bitmap font on a real context: glyph widths measured from a small
// fixture picture, the advance rule, drawing a glyph onto the window, and
// pictures that cannot be loaded; and the text layer, which must give the
// picture the runs give drawn straight over the frame.
#include "gl/fbo.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "gl/glstate.h"
#include "render/bitmapfont.h"
#include "render/textlayer.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "sdl/sdl.h"
#include "support/glcontext.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// 128 x 128 picture: 16 x 16 cells of 8 x 8 pixels.
constexpr int PICTURE = 128;
constexpr int CELL = 8;
constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;

class FontPicture {
public:
    FontPicture() : pixels_(PICTURE * PICTURE, 0x00FFFFFFu) {} // white, fully transparent

    void set(unsigned char c, int x, int y, uint32_t pixel)
    {
        pixels_[static_cast<size_t>((c / 16) * CELL + y) * PICTURE + (c % 16) * CELL + x] = pixel;
    }
    void fillCell(unsigned char c)
    {
        for (int y = 0; y < CELL; ++y)
            for (int x = 0; x < CELL; ++x)
                set(c, x, y, OPAQUE_WHITE);
    }
    void write(const std::string& file) const { writePNG(file, PICTURE, PICTURE, pixels_); }

private:
    std::vector<uint32_t> pixels_;
};

class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGLContext();
        pool = std::make_unique<ShaderPool>();
        fill = dir.file("fill.png");
        writePNG(fill, 4, 4, std::vector<uint32_t>(16, OPAQUE_WHITE));
    }

    TempDir dir;
    std::string fill;
    std::unique_ptr<ShaderPool> pool;
};

TEST_F(BitmapFontTest, GlyphWidthIsTheRightmostColumnWithAnyAlpha)
{
    FontPicture picture;
    picture.set('A', 5, 3, OPAQUE_WHITE);   // column 5 -> width 5
    picture.set('A', 1, 7, OPAQUE_WHITE);
    picture.set('B', 7, 0, 0x01000000u);    // black, faintest alpha still counts
    picture.set('C', 6, 2, 0x00FFFFFFu);    // colour without alpha does not
    picture.set('C', 2, 6, OPAQUE_WHITE);
    picture.set(255, 0, 0, OPAQUE_WHITE);   // the last cell, a column-0 glyph
    picture.set('D', 0, 0, OPAQUE_WHITE);   // a pixel of the neighbour cell is not D's
    const std::string file = dir.file("font.png");
    picture.write(file);

    BitmapFont font(*pool, file, fill);
    EXPECT_EQ(font.cellWidth(), CELL);
    EXPECT_EQ(font.cellHeight(), CELL);
    struct Case {
        unsigned char c;
        int width;
    };
    for (const Case& c : {Case{'A', 5}, Case{'B', 7}, Case{'C', 2}, Case{255, 0}, Case{'D', 0}, Case{'E', CELL / 2},
                          Case{0, CELL / 2}})
        EXPECT_EQ(font.glyphWidth(c.c), c.width) << "glyph " << int(c.c);
    EXPECT_EQ(font.textWidth("A"), 7);
    EXPECT_EQ(font.textWidth("AB"), 7 + 9);
    EXPECT_EQ(font.textWidth(""), 0);
}

TEST_F(BitmapFontTest, MissingPicturesRaiseSDLErrorNamingTheFile)
{
    FontPicture picture;
    const std::string font = dir.file("font.png");
    picture.write(font);
    for (const auto& files : {std::make_pair(dir.file("nofont.png"), fill), std::make_pair(font, dir.file("nofill.png"))}) {
        try {
            BitmapFont broken(*pool, files.first, files.second);
            FAIL() << "no error for a missing picture";
        } catch (const SDLError& error) {
            const std::string missing = files.first == font ? files.second : files.first;
            EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
        }
    }
}

TEST_F(BitmapFontTest, DrawsTheGlyphCentredInTheColourAndLeavesTheGLStateAsItWas)
{
    setFrameInLinearLight(false);
    FontPicture picture;
    picture.fillCell('M');
    const std::string file = dir.file("font.png");
    picture.write(file);
    BitmapFont font(*pool, file, fill);

    FBO(true).use();
    glViewport(0, 0, 256, 256);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // Empty text: depth test, blending and the program stay as they were.
    GLState::current()->enable({GL_DEPTH_TEST});
    GLState::current()->disable({GL_BLEND});
    pool->get("put").use();
    font.draw("", 0.0f, 0.0f, 1.0f, vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GLState::current()->bindings().program, &pool->get("put"));

    // "M" is 7 wide plus 2 of spacing: the cell starts 4.5 units left of x
    // (scale 1 unit per pixel of the picture, here 8 units = 1.0).
    // Drawn as a pass of its own: depth test and blending come back as
    // they were.
    font.draw("M", 0.0f, 0.0f, 1.0f, vec4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // The quad spans x from -0.5625 to 0.4375 and y from -0.5 to 0.5 of the window.
    // In pixels: 56 to 184 across, 64 to 192 up; one picture texel is 16 pixels.
    auto expectPixel = [](int x, int y, int r, int g, int b) {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        EXPECT_NEAR(rgba[0], r, 2) << x << "," << y;
        EXPECT_NEAR(rgba[1], g, 2) << x << "," << y;
        EXPECT_NEAR(rgba[2], b, 2) << x << "," << y;
    };
    expectPixel(128, 128, 255, 128, 0);
    expectPixel(80, 80, 255, 128, 0);
    expectPixel(170, 176, 255, 128, 0);
    expectPixel(40, 128, 0, 0, 0);  // left of the cell
    expectPixel(200, 128, 0, 0, 0); // right of the cell
    expectPixel(128, 220, 0, 0, 0); // above the cell
}

// The window as a screen-space pass over 256 x 256 pixels, cleared to a
// colour the glyphs blend with; returns every pixel after `draw`. The layer
// comes back to the window's target, which must outlive the pass.
std::vector<unsigned char> picture(FBO& window, const std::function<void()>& draw)
{
    window.use();
    RenderPass pass;
    pass.viewport(0, 0, 256, 256).screenSpace(1.0f);
    glClearColor(0.3f, 0.5f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    std::vector<unsigned char> pixels(256 * 256 * 4);
    glReadPixels(0, 0, 256, 256, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int largestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        count += std::equal(a.begin() + i, a.begin() + i + 4, b.begin() + i) ? 0 : 1;
    return count;
}

TEST_F(BitmapFontTest, TextLayerGivesThePictureOfTheRunsDrawnOverTheFrameAndRedrawsOnlyOnAChange)
{
    setFrameInLinearLight(false);
    // Glyphs with half-covered edges, so that overlapping runs blend their
    // coverage and not just overwrite each other.
    FontPicture glyphs;
    glyphs.fillCell('A');
    for (int y = 0; y < CELL; ++y)
        glyphs.set('A', 0, y, 0x80FFFFFFu);
    for (int x = 1; x < 6; ++x)
        glyphs.set('B', x, 3, 0x60FFFFFFu);
    const std::string file = dir.file("font.png");
    glyphs.write(file);
    BitmapFont font(*pool, file, fill);

    // Two lines, each with a translucent shadow under it, the shadows
    // reaching into the other line's rectangle.
    std::vector<TextRun> runs = {
        {"AB", vec2(0.05f, 0.3f), 0.5f, vec4(0.0f, 0.0f, 0.1f, 0.7f)},
        {"AB", vec2(0.0f, 0.35f), 0.5f, vec4(1.0f, 0.4f, 0.0f, 1.0f)},
        {"BAA", vec2(-0.05f, -0.1f), 0.5f, vec4(0.2f, 0.0f, 0.3f, 0.5f)},
        {"BAA", vec2(-0.1f, -0.05f), 0.5f, vec4(0.4f, 0.9f, 1.0f, 0.8f)},
    };
    FBO window(true);
    TextLayer layer(*pool, font);
    const auto direct = picture(window, [&] { font.draw(runs); });
    const auto laid = picture(window, [&] { layer.draw(runs, 256, 256, 1.0f); });
    // The direct picture rounds to the window's bytes after every run.
    EXPECT_LE(largestDifference(direct, laid), 2);
    EXPECT_GT(differingPixels(direct, picture(window, [] {})), 5000) << "the runs drew too little to compare";
    EXPECT_EQ(layer.redraws(), 1);

    picture(window, [&] { layer.draw(runs, 256, 256, 1.0f); });
    EXPECT_EQ(layer.redraws(), 1);

    runs[3].colour = vec4(1.0f, 1.0f, 0.2f, 0.8f);
    const auto recoloured = picture(window, [&] { font.draw(runs); });
    EXPECT_LE(largestDifference(recoloured, picture(window, [&] { layer.draw(runs, 256, 256, 1.0f); })), 2);
    EXPECT_EQ(layer.redraws(), 2);
    EXPECT_GT(largestDifference(recoloured, direct), 100);

    // A new viewport size: the layer is made again for it.
    picture(window, [&] { layer.draw(runs, 128, 128, 1.0f); });
    EXPECT_EQ(layer.redraws(), 3);
}

} // namespace
