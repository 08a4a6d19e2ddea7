// A round drawn on a real context: the split views framed in their players'
// colours, the post-processing amounts steered by the fade, and nothing at
// all drawn while the state is faded out.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "res/settings.h"
#include "scene/gamecontext.h"
#include "render/bitmapfont.h"
#include "res/shaderpool.h"
#include "res/textures.h"
#include "scene/scenemanager.h"
#include "sdl/keyboard.h"
#include "screens/gamestate.h"
#include "support/glcontext.h"

namespace {

constexpr int WIDTH = 400;
constexpr int HEIGHT = 300;

struct Pixel {
    int r, g, b;
};

Pixel readPixel(int x, int y)
{
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

class RoundScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ensureGLContext(WIDTH, HEIGHT);
        pool = std::make_unique<ShaderPool>();
        textures = std::make_unique<Textures>();
        font = std::make_unique<BitmapFont>(*pool, "data/gfx/font.png", "data/gfx/fill.png");
        context = std::make_unique<GameContext>(settings, HEIGHT, WIDTH, pool.get(), textures.get(), font.get(),
                                                box2(0, 0, WIDTH, HEIGHT), nullptr);
        state = std::make_unique<GameState>(*context);
    }

    void startRound(int humans)
    {
        RoundSetup setup;
        setup.level = 0;
        setup.fixedSeeds = true;
        setup.seed = 9;
        state->setKeyboard(&keyboard);
        state->newGame(humans, 0, setup);
        for (int frame = 0; frame < 30; ++frame)
            state->update(frame / 60.0, 1.0 / 60.0, 1.0f);
    }

    void drawFrame(float alpha)
    {
        glViewport(0, 0, WIDTH, HEIGHT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        state->draw(1.0, alpha);
        glFinish();
    }

    Settings settings;
    SDLKeyboard keyboard;
    std::unique_ptr<ShaderPool> pool;
    std::unique_ptr<Textures> textures;
    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<GameContext> context;
    std::unique_ptr<GameState> state;
};

} // namespace

TEST_F(RoundScreen, TwoViewsFramedInTheirPlayersColours)
{
    startRound(2);
    drawFrame(1.0f);
    // Left view: player 1 (pink, red above green); right view: player 0
    // (cyan, green above red). Sampled inside the coloured band at mid-height.
    const Pixel left = readPixel(4, HEIGHT / 2);
    const Pixel right = readPixel(WIDTH - 5, HEIGHT / 2);
    EXPECT_GT(left.r, left.g + 20) << left.r << " " << left.g << " " << left.b;
    EXPECT_GT(right.g, right.r + 20) << right.r << " " << right.g << " " << right.b;
    // The very edge of each view is the black outer rim.
    const Pixel rim = readPixel(0, HEIGHT / 2);
    EXPECT_LT(rim.r + rim.g + rim.b, left.r + left.g + left.b);
    // Every GL call of the round's drawing was valid.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RoundScreen, FadeWeightSteersTheAmountsAndFadedOutDrawsNothing)
{
    startRound(1);
    drawFrame(0.0005f);
    EXPECT_FALSE(state->postLook(0.0, 0.0005f).has_value());
    const Pixel blank = readPixel(WIDTH / 2, HEIGHT / 2);
    EXPECT_EQ(blank.r + blank.g + blank.b, 0);

    drawFrame(0.5f);
    const auto wish = state->postLook(0.0, 0.5f);
    ASSERT_TRUE(wish.has_value());
    const PostLook eased = PostLook().towards(wish->look, wish->weight);
    EXPECT_FLOAT_EQ(eased.hfAmount, 1.25f);
    EXPECT_FLOAT_EQ(eased.ppAmount, 0.85f);
    EXPECT_FLOAT_EQ(eased.blurAmount, 1.5f);
    const Pixel drawn = readPixel(WIDTH / 2, HEIGHT / 2);
    EXPECT_GT(drawn.r + drawn.g + drawn.b, 0);
}
