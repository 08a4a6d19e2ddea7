// The blur pyramid and the final pass on a real context: pyramid sizes and
// contents, and the window's pixels for known frames and amounts in both
// colour pipelines, with the fallback to mipmaps when the blur fails.
#include "gl/fbo.h"
#include "gl/shaders.h"
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "render/gaussianblur.h"
#include "render/postprocessing.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "support/glcontext.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int SIZE = 256; // the test window

struct RGBA {
    float r, g, b, a;
};
using Picture = std::function<RGBA(int x, int y)>;

// A frame texture as the game makes it: float in linear light, bytes otherwise.
std::unique_ptr<Texture2D> makeFrame(int width, int height, bool hdr, const Picture& picture,
                                     Texture2D::Storage storage = Texture2D::Storage::POWER_OF_TWO)
{
    auto frame = std::make_unique<Texture2D>(hdr ? Texture::RGBA16F : Texture::RGBA, false, false, storage);
    frame->setMinFilter(Texture::LINEAR);
    frame->setMagFilter(Texture::LINEAR);
    frame->setWrapS(Texture::CLAMP_TO_EDGE);
    frame->setWrapT(Texture::CLAMP_TO_EDGE);
    std::vector<float> texels;
    texels.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGBA c = picture(x, y);
            texels.insert(texels.end(), {c.r, c.g, c.b, c.a});
        }
    frame->setImage(0, width, height, Texture::Format::RGBA, Texture::FLOAT, texels.data(), false);
    return frame;
}

Picture uniform(RGBA colour)
{
    return [colour](int, int) { return colour; };
}

// A bright square of side 16 in the middle of a black frame.
Picture brightSquare(RGBA colour)
{
    return [colour](int x, int y) {
        const bool inside = x >= SIZE / 2 - 8 && x < SIZE / 2 + 8 && y >= SIZE / 2 - 8 && y < SIZE / 2 + 8;
        return inside ? colour : RGBA{0.0f, 0.0f, 0.0f, 1.0f};
    };
}

struct Pixel {
    int r, g, b;
};

class PostProcessingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGLContext(SIZE, SIZE);
        GLState::current()->clampColor(false, false, false);
        pool = std::make_unique<ShaderPool>();
        windowTarget = std::make_unique<FBO>(true);
        // As in the game, the window is the target between frames.
        windowTarget->use();
    }

    void TearDown() override { setFrameInLinearLight(savedLinear); }

    void configure(bool hdr, int gammaModifier, bool blurQuality = true)
    {
        s = Settings();
        s.set(Setting::HDR, hdr);
        s.set(Setting::GAMMA, gammaModifier);
        s.set(Setting::BLUR_QUALITY, blurQuality);
        s.startRun();
        setFrameInLinearLight(hdr);
    }

    // Post-processes the frame onto the window and reads one pixel back.
    Pixel render(PostProcessing& post, int x, int y)
    {
        post.render(look);
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        GLState::current()->check();
        return Pixel{rgba[0], rgba[1], rgba[2]};
    }

    const bool savedLinear = frameInLinearLight();
    Settings s;
    std::unique_ptr<ShaderPool> pool;
    std::unique_ptr<FBO> windowTarget; // needs the context, so made in SetUp
    const box2 viewport{0, 0, SIZE, SIZE};
    // The amounts each render() is handed; a test changes the ones it studies.
    PostLook look;
};

int expectedByte(float value, float exponent)
{
    return static_cast<int>(std::lround(255.0 * std::min(1.0, std::pow(static_cast<double>(value), exponent))));
}

TEST_F(PostProcessingTest, PyramidLevelsHalveTheSourceDownToTwoPixelsOrTheDepthAskedFor)
{
    struct Case {
        int width, height, startLevel, levels;
        int firstWidth, firstHeight, lastWidth, lastHeight;
        int maxLevels = std::numeric_limits<int>::max();
    };
    configure(true, 2);
    for (const Case& c : {Case{1280, 720, 1, 9, 640, 360, 2, 1}, Case{256, 256, 1, 7, 128, 128, 2, 2},
                          Case{5, 2, 0, 2, 5, 2, 2, 1}, Case{2, 2, 1, 0, 0, 0, 0, 0},
                          Case{1280, 720, 1, 5, 640, 360, 40, 22, 5}, Case{5, 2, 0, 2, 5, 2, 2, 1, 3}}) {
        auto frame = makeFrame(c.width, c.height, true, uniform({0.0f, 0.0f, 0.0f, 1.0f}));
        GaussianBlur blur(*pool, *frame, c.startLevel, c.maxLevels);
        ASSERT_EQ(blur.levels(), c.levels) << c.width << "x" << c.height;
        if (c.levels == 0) {
            EXPECT_NO_THROW(blur.run());
            continue;
        }
        EXPECT_EQ(blur.levelWidth(0), c.firstWidth);
        EXPECT_EQ(blur.levelHeight(0), c.firstHeight);
        EXPECT_EQ(blur.levelWidth(c.levels - 1), c.lastWidth);
        EXPECT_EQ(blur.levelHeight(c.levels - 1), c.lastHeight);
        EXPECT_EQ(blur.level(0).imageWidth(), c.firstWidth);
        EXPECT_EQ(blur.level(c.levels - 1).imageHeight(), c.lastHeight);
    }
}

std::vector<float> readLevel(Texture2D& texture, int level)
{
    std::vector<float> texels(static_cast<size_t>(texture.width(level)) * texture.height(level) * 4, -1.0f);
    texture.bind();
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_FLOAT, texels.data());
    GLState::current()->check();
    return texels;
}

TEST_F(PostProcessingTest, PyramidKeepsAFlatFrameFlatOnEveryLevel)
{
    // The kernel's weights sum to one and every pass reads the right level:
    // a flat frame stays exactly the same colour all the way down.
    configure(true, 2);
    auto frame = makeFrame(SIZE, SIZE, true, uniform({0.25f, 0.5f, 2.0f, 1.0f}));
    GaussianBlur blur(*pool, *frame, 1);
    blur.run();
    for (int level = 0; level < blur.levels(); ++level) {
        const std::vector<float> texels = readLevel(blur.level(level), 0);
        const int w = blur.level(level).width(0);
        const size_t centre = (static_cast<size_t>(blur.levelHeight(level) / 2) * w + blur.levelWidth(level) / 2) * 4;
        EXPECT_NEAR(texels[centre + 0], 0.25f, 0.002f) << "level " << level;
        EXPECT_NEAR(texels[centre + 1], 0.5f, 0.002f) << "level " << level;
        EXPECT_NEAR(texels[centre + 2], 2.0f, 0.004f) << "level " << level;
    }
}

TEST_F(PostProcessingTest, PyramidSpreadsLightOnlyNearby)
{
    configure(true, 2);
    auto frame = makeFrame(SIZE, SIZE, true, brightSquare({1.0f, 1.0f, 1.0f, 1.0f}));
    GaussianBlur blur(*pool, *frame, 1);
    blur.run();
    // Level 0 is 128 x 128: the square covers texels 60 .. 67.
    const std::vector<float> texels = readLevel(blur.level(0), 0);
    auto red = [&](int x, int y) { return texels[(static_cast<size_t>(y) * 128 + x) * 4]; };
    EXPECT_NEAR(red(64, 64), 1.0f, 0.01f);
    EXPECT_GT(red(68, 64), 0.01f) << "just outside the square";
    EXPECT_LT(red(68, 64), 0.6f);
    EXPECT_EQ(red(80, 64), 0.0f) << "far from the square";
}

TEST_F(PostProcessingTest, PyramidKeepsALitPointUnderItsOwnTexelOnEveryLevel)
{
    // A window-sized frame as the game makes it. Each pass's taps must
    // straddle the texels under the pixel being written: taps spaced by
    // the storage instead of the image skip them, and a single lit texel
    // then shows beside its place, or not at all, on the blurred levels.
    configure(true, 2);
    constexpr int X = 641;
    constexpr int Y = 361;
    auto frame = makeFrame(
        1280, 720, true,
        [](int x, int y) {
            return x == X && y == Y ? RGBA{1000.0f, 1000.0f, 1000.0f, 1.0f} : RGBA{0.0f, 0.0f, 0.0f, 1.0f};
        },
        Texture2D::Storage::EXACT);
    GaussianBlur blur(*pool, *frame, 1, 3);
    blur.run();
    for (int level = 0; level < blur.levels(); ++level) {
        const std::vector<float> texels = readLevel(blur.level(level), 0);
        const int w = blur.level(level).width(0);
        auto red = [&](int x, int y) { return texels[(static_cast<size_t>(y) * w + x) * 4]; };
        float brightest = 0.0f;
        for (int y = 0; y < blur.levelHeight(level); ++y)
            for (int x = 0; x < blur.levelWidth(level); ++x)
                brightest = std::max(brightest, red(x, y));
        const int shift = level + 1;
        EXPECT_GT(brightest, 0.0f) << "level " << level;
        EXPECT_GE(red(X >> shift, Y >> shift), 0.99f * brightest) << "level " << level;
    }
}

TEST_F(PostProcessingTest, FirstLevelWeighsEveryFrameTexelUnderItsPixelAlike)
{
    // The game's pyramid starts a quarter of the frame each way: a small
    // bright ball must glow the same wherever it lies in the 4 x 4 block
    // under a level-0 pixel. Taps spaced too far apart skip some of those
    // texels, and a moving ball then flickers in and out of the glow.
    configure(true, 2);
    constexpr int BLOCK_X = 640;
    constexpr int BLOCK_Y = 360;
    float first = -1.0f;
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx) {
            const int litX = BLOCK_X + dx;
            const int litY = BLOCK_Y + dy;
            auto frame = makeFrame(
                1280, 720, true,
                [&](int x, int y) {
                    return x == litX && y == litY ? RGBA{16.0f, 16.0f, 16.0f, 1.0f} : RGBA{0.0f, 0.0f, 0.0f, 1.0f};
                },
                Texture2D::Storage::EXACT);
            GaussianBlur blur(*pool, *frame, 2, 1);
            blur.run();
            const std::vector<float> texels = readLevel(blur.level(0), 0);
            const int w = blur.level(0).width(0);
            auto red = [&](int x, int y) { return texels[(static_cast<size_t>(y) * w + x) * 4]; };
            const float under = red(BLOCK_X / 4, BLOCK_Y / 4);
            if (first < 0.0f)
                first = under;
            EXPECT_GT(under, 0.0f) << dx << "," << dy;
            EXPECT_NEAR(under, first, 0.01f * first) << dx << "," << dy;
            EXPECT_GT(under, red(BLOCK_X / 4 + 1, BLOCK_Y / 4)) << dx << "," << dy;
            EXPECT_GT(under, red(BLOCK_X / 4, BLOCK_Y / 4 - 1)) << dx << "," << dy;
        }
}

struct GammaCase {
    bool hdr;
    int gammaModifier;
    RGBA frame;
};

TEST_F(PostProcessingTest, AFrameTooSmallForAPyramidLevelShowsThroughItsMipmaps)
{
    // A 2 x 2 frame with the game's pyramid (a quarter each way) has no
    // level at all: the final pass must not ask for one, and the flat frame
    // still comes out through the display curve.
    configure(true, 5);
    auto frame = makeFrame(2, 2, true, uniform({0.5f, 0.5f, 0.5f, 1.0f}));
    PostProcessing post(s, *windowTarget, *pool, *frame, viewport);
    look.blurAmount = 0.0f;
    const Pixel pixel = render(post, SIZE / 2, SIZE / 2);
    EXPECT_NEAR(pixel.r, expectedByte(0.5f, 1.0f / 2.2f), 2);
}

TEST_F(PostProcessingTest, FlatFrameComesOutThroughTheDisplayCurve)
{
    // No bloom; on a flat frame sharpening has nothing to work on, so each
    // channel is the frame value to the power gammaExp.
    const GammaCase cases[] = {
        {true, 2, {0.2f, 0.05f, 0.9f, 1.0f}},            // 1/2.2 / 0.7
        {true, 5, {0.2f, 0.05f, 0.9f, 1.0f}},            // 1/2.2
        {false, 2, {128 / 255.0f, 20 / 255.0f, 1.0f, 1.0f}}, // 1 / 0.7
        {false, 0, {128 / 255.0f, 20 / 255.0f, 1.0f, 1.0f}}, // 2
        {false, 10, {128 / 255.0f, 20 / 255.0f, 1.0f, 1.0f}}, // 1 / 1.5
    };
    for (const GammaCase& c : cases) {
        configure(c.hdr, c.gammaModifier);
        auto frame = makeFrame(SIZE, SIZE, c.hdr, uniform(c.frame));
        PostProcessing post(s, *windowTarget, *pool, *frame, viewport);
        look.blurAmount = 0.0f;
        const float exponent = (c.hdr ? 1.0f / 2.2f : 1.0f) / settings::GAMMAS[c.gammaModifier];
        ASSERT_NEAR(post.gammaExp(), exponent, 1e-6);
        const Pixel pixel = render(post, SIZE / 2, SIZE / 2);
        EXPECT_NEAR(pixel.r, expectedByte(c.frame.r, exponent), 1) << c.hdr << " " << c.gammaModifier;
        EXPECT_NEAR(pixel.g, expectedByte(c.frame.g, exponent), 1) << c.hdr << " " << c.gammaModifier;
        EXPECT_NEAR(pixel.b, expectedByte(c.frame.b, exponent), 1) << c.hdr << " " << c.gammaModifier;
    }
}

TEST_F(PostProcessingTest, SharpeningGrowsWithHFAmountAndMinusOneBlurs)
{
    // A vertical edge, dark left, bright right; gammaExp 1 shows the values as they are.
    configure(false, 5);
    auto frame = makeFrame(SIZE, SIZE, false, [](int x, int) {
        const float v = x < SIZE / 2 ? 0.2f : 0.6f;
        return RGBA{v, v, v, 1.0f};
    });
    PostProcessing post(s, *windowTarget, *pool, *frame, viewport);
    look.blurAmount = 0.0f;
    const int flat = expectedByte(0.6f, 1.0f);
    look.hfAmount = 0.0f;
    EXPECT_NEAR(render(post, SIZE / 2 + 1, SIZE / 2).r, flat, 1);
    look.hfAmount = 2.0f;
    EXPECT_GT(render(post, SIZE / 2 + 1, SIZE / 2).r, flat + 10) << "the bright side of the edge overshoots";
    look.hfAmount = 10.0f;
    EXPECT_NEAR(render(post, SIZE / 2 - 2, SIZE / 2).r, expectedByte(0.1f, 1.0f), 1)
        << "the dark side keeps half its light instead of a black halo";
    look.hfAmount = -1.0f;
    EXPECT_LT(render(post, SIZE / 2 + 1, SIZE / 2).r, flat - 10) << "the edge is softened";
    EXPECT_NEAR(render(post, 20, SIZE / 2).r, expectedByte(0.2f, 1.0f), 1) << "far from the edge nothing changes";
}

TEST_F(PostProcessingTest, SharpeningPushesEachChannelAwayFromTheOtherSidesHue)
{
    // Cyan beside yellow, equally bright: no brightness edge, yet each side's
    // channels are sharpened apart (the borders of neighbouring views keep
    // their players' colours this way). Only the channels differ, so a
    // sharpening of brightness alone would leave both sides as they are.
    configure(false, 5);
    auto frame = makeFrame(SIZE, SIZE, false, [](int x, int) {
        return x < SIZE / 2 ? RGBA{0.1f, 0.5f, 0.5f, 1.0f} : RGBA{0.5f, 0.5f, 0.1f, 1.0f};
    });
    PostProcessing post(s, *windowTarget, *pool, *frame, viewport);
    look.blurAmount = 0.0f;
    look.hfAmount = 2.0f;
    EXPECT_LT(render(post, SIZE / 2 - 2, SIZE / 2).r, expectedByte(0.1f, 1.0f) - 5) << "cyan side loses red";
    EXPECT_LT(render(post, SIZE / 2 + 1, SIZE / 2).b, expectedByte(0.1f, 1.0f) - 5) << "yellow side loses blue";
    EXPECT_GT(render(post, SIZE / 2 + 1, SIZE / 2).r, expectedByte(0.5f, 1.0f) + 5) << "yellow side gains red";
}

TEST_F(PostProcessingTest, BrightLightBloomsInsteadOfClipping)
{
    configure(true, 5);
    const int nearX = SIZE / 2 + 8 + 6; // six pixels right of the square
    auto glowAt = [&](float value, float blurAmount) {
        auto frame = makeFrame(SIZE, SIZE, true, brightSquare({value, value * 0.1f, value * 0.1f, 1.0f}));
        PostProcessing post(s, *windowTarget, *pool, *frame, viewport);
        look.blurAmount = blurAmount;
        look.hfAmount = 0.0f;
        return render(post, nearX, SIZE / 2).r;
    };
    EXPECT_EQ(glowAt(1.0f, 0.0f), 0) << "no bloom asked for";
    const int glowOfOne = glowAt(1.0f, 2.0f);
    const int glowOfFour = glowAt(4.0f, 2.0f);
    EXPECT_GT(glowOfOne, 0);
    EXPECT_GT(glowOfFour, glowOfOne + 20) << "light above 1 glows much further";

    // Inside the square red is far above 1: the excess turns the hue towards white.
    auto frame = makeFrame(SIZE, SIZE, true, brightSquare({4.0f, 0.2f, 0.2f, 1.0f}));
    PostProcessing post(s, *windowTarget, *pool, *frame, viewport);
    look.blurAmount = 0.0f;
    look.hfAmount = 0.0f;
    const Pixel core = render(post, SIZE / 2, SIZE / 2);
    EXPECT_EQ(core.r, 255);
    EXPECT_GT(core.g, expectedByte(0.2f, 1.0f / 2.2f) + 30);
}

TEST_F(PostProcessingTest, TheDarkSideOfASharpenedEdgeKeepsTheGlowInItsHue)
{
    // A pure red light on black, sharpened and glowing: just outside it the
    // halo floor holds, and the glow there must stay red, neither lost nor
    // greyed, for the pyramid and for the mipmaps alike.
    for (bool blurQuality : {true, false}) {
        configure(true, 5, blurQuality);
        auto frame = makeFrame(SIZE, SIZE, true, brightSquare({2.0f, 0.0f, 0.0f, 1.0f}));
        PostProcessing post(s, *windowTarget, *pool, *frame, viewport);
        look.blurAmount = 2.0f;
        look.hfAmount = 2.5f;
        const Pixel outside = render(post, SIZE / 2 + 8 + 2, SIZE / 2);
        EXPECT_GT(outside.r, 40) << blurQuality;
        EXPECT_EQ(outside.g, 0) << blurQuality;
        EXPECT_EQ(outside.b, 0) << blurQuality;
        look.blurAmount = 0.0f;
        EXPECT_EQ(render(post, SIZE / 2 + 8 + 2, SIZE / 2).r, 0) << blurQuality << ": the halo is dark without glow";
    }
}

TEST_F(PostProcessingTest, WithoutBlurQualityTheFramesMipmapsStandIn)
{
    configure(false, 5, false);
    auto frame = makeFrame(SIZE, SIZE, false, brightSquare({1.0f, 1.0f, 1.0f, 1.0f}));
    PostProcessing post(s, *windowTarget, *pool, *frame, viewport);
    look.hfAmount = 0.0f;
    look.blurAmount = 2.0f;
    EXPECT_GT(render(post, SIZE / 2 + 8 + 4, SIZE / 2).r, 0) << "the mipmaps still glow";

    // The final pass compiled to read the frame's deeper mipmaps.
    Shader& final = pool->variant("final", "FRAME_MIPMAPS");
    EXPECT_NE(&final, &pool->get("final"));
    GLint tex = -1, fineTex = -2, wideTex = -3;
    glGetUniformiv(final.program(), final.uniformLocation("tex"), &tex);
    glGetUniformiv(final.program(), final.uniformLocation("fineTex"), &fineTex);
    glGetUniformiv(final.program(), final.uniformLocation("wideTex"), &wideTex);
    EXPECT_EQ(tex, fineTex) << "one texture on one unit";
    EXPECT_EQ(tex, wideTex) << "one texture on one unit";
    GLint minFilter = 0;
    frame->bind();
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);
}

TEST_F(PostProcessingTest, ABlurThatCannotBeBuiltFallsBackToMipmaps)
{
    configure(true, 5);
    auto frame = makeFrame(SIZE, SIZE, true, uniform({0.5f, 0.5f, 0.5f, 1.0f}));
    LogCapture log;
    PostProcessing post(s, *windowTarget, *pool, *frame, viewport, [](ShaderPool&, Texture2D&) -> std::unique_ptr<GaussianBlur> {
        throw GaussianBlurError("no float targets here");
    });
    EXPECT_EQ(post.blur(), nullptr);
    EXPECT_FALSE(post.blurAvailable());
    EXPECT_TRUE(s.blurQuality()) << "the player's choice stays";
    EXPECT_EQ(log.count(Logger::WTF, "no float targets here"), 1);
    // Without a blur, asking for quality changes nothing: the frame's mipmaps.
    look.blurAmount = 0.0f;
    EXPECT_NEAR(render(post, SIZE / 2, SIZE / 2).r, expectedByte(0.5f, 1.0f / 2.2f), 1);
    Shader& final = pool->variant("final", "FRAME_MIPMAPS");
    GLint tex = -1, wideTex = -3;
    glGetUniformiv(final.program(), final.uniformLocation("tex"), &tex);
    glGetUniformiv(final.program(), final.uniformLocation("wideTex"), &wideTex);
    EXPECT_EQ(tex, wideTex);
}

// A driver that refuses to render into the pyramid's levels.
GLenum GLAPIENTRY refuseEveryFramebuffer(GLenum)
{
    return GL_FRAMEBUFFER_UNSUPPORTED_EXT;
}

TEST_F(PostProcessingTest, APyramidTheDriverRefusesFallsBackAndClosesItsLogStep)
{
    configure(false, 5);
    auto frame = makeFrame(SIZE, SIZE, false, uniform({0.5f, 0.5f, 0.5f, 1.0f}));
    LogCapture log;
    const int depthBefore = FileLogger::instance().indent();
    const PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC driverCheck = glCheckFramebufferStatusEXT;
    glCheckFramebufferStatusEXT = refuseEveryFramebuffer;
    std::unique_ptr<PostProcessing> post;
    try {
        post = std::make_unique<PostProcessing>(s, *windowTarget, *pool, *frame, viewport);
    } catch (...) {
        glCheckFramebufferStatusEXT = driverCheck;
        throw;
    }
    glCheckFramebufferStatusEXT = driverCheck;

    EXPECT_EQ(post->blur(), nullptr);
    EXPECT_FALSE(post->blurAvailable());
    // The refusal is this machine's, not the player's choice: the file the
    // game saves at exit keeps the blur the player asked for.
    TempDir dir;
    ASSERT_TRUE(s.save(dir.file("orbivex.ini")));
    EXPECT_NE(readFileBytes(dir.file("orbivex.ini")).find("blurQuality=true\n"), std::string::npos);
    EXPECT_EQ(log.count(Logger::WTF, "cannot be rendered into"), 1);
    EXPECT_EQ(log.count(Logger::INFO, "<GaussianBlur.this()"), 1);
    // The game goes on: the log's later lines must not sit a step too deep.
    EXPECT_EQ(FileLogger::instance().indent(), depthBefore);
}

class FailingBlur : public GaussianBlur {
public:
    using GaussianBlur::GaussianBlur;
    void run() override { throw GaussianBlurError("lost the pyramid"); }
};

TEST_F(PostProcessingTest, ABlurFailingDuringAFrameIsSwitchedOffForGood)
{
    configure(true, 5);
    auto frame = makeFrame(SIZE, SIZE, true, uniform({0.5f, 0.5f, 0.5f, 1.0f}));
    LogCapture log;
    PostProcessing post(s, *windowTarget, *pool, *frame, viewport, [](ShaderPool& pool, Texture2D& source) {
        return std::unique_ptr<GaussianBlur>(new FailingBlur(pool, source, 1));
    });
    EXPECT_TRUE(post.blurAvailable());
    render(post, 0, 0);
    EXPECT_FALSE(post.blurAvailable());
    EXPECT_TRUE(s.blurQuality()) << "the player's choice stays";
    EXPECT_EQ(log.count(Logger::WTF, "lost the pyramid"), 1);
    look.blurAmount = 0.0f;
    EXPECT_NEAR(render(post, SIZE / 2, SIZE / 2).r, expectedByte(0.5f, 1.0f / 2.2f), 1);
    EXPECT_EQ(log.count(Logger::WTF, "lost the pyramid"), 1) << "the blur is not asked again";
}

} // namespace
