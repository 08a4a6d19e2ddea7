// Switching screens: the cross-fade, the dropped switch during a fade, and
// which screen receives which calls with which weight and clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scene/gamecontext.h"
#include "program/statefader.h"
#include "screens/state.h"

namespace {

struct Call {
    std::string who;
    std::string what;
    double time;
    float alpha;
};

class RecordingState : public State {
public:
    RecordingState(GameContext& context, std::string name, std::vector<Call>& calls)
        : State(context), name_(std::move(name)), calls_(calls) {}
    void draw(double time, float alpha) override { calls_.push_back({name_, "draw", time, alpha}); }
    void update(double time, double, float alpha) override { calls_.push_back({name_, "update", time, alpha}); }
    // Wants `wanted` at its fade weight while it shows; nothing otherwise.
    std::optional<LookWish> postLook(double, float alpha) const override
    {
        if (alpha <= 0.0f)
            return std::nullopt;
        return LookWish{wanted, alpha};
    }
    PostLook wanted;

private:
    std::string name_;
    std::vector<Call>& calls_;
};

class StateFaderTest : public ::testing::Test {
protected:
    StateFaderTest()
        : context(600, 800, nullptr, nullptr, nullptr, box2(0, 0, 800, 600), nullptr),
          splash(context, "splash", calls), menu(context, "menu", calls), game(context, "game", calls)
    {
    }
    void frame(double time, double frameTime)
    {
        fader.update(time, frameTime);
        fader.draw(time);
    }

    std::vector<Call> calls;
    GameContext context;
    RecordingState splash;
    RecordingState menu;
    RecordingState game;
    StateFader fader;
};

TEST_F(StateFaderTest, FirstStateIsShownAtFullWeightWithoutFade)
{
    EXPECT_TRUE(fader.setState(&splash));
    EXPECT_DOUBLE_EQ(fader.transition(), 1.0);
    frame(5.0, 0.02);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].who, "splash");
    EXPECT_EQ(calls[0].what, "update");
    EXPECT_DOUBLE_EQ(calls[0].time, 0.0); // its clock starts at its first update
    EXPECT_FLOAT_EQ(calls[0].alpha, 1.0f);
    EXPECT_EQ(calls[1].what, "draw");
}

TEST_F(StateFaderTest, SwitchFadesOverAThirdOfASecond)
{
    fader.setState(&splash);
    frame(1.0, 0.1);
    EXPECT_TRUE(fader.setState(&menu));
    EXPECT_EQ(fader.state(), &menu);
    EXPECT_EQ(fader.previousState(), &splash);
    EXPECT_DOUBLE_EQ(fader.transition(), 0.0);

    calls.clear();
    frame(2.0, 0.1);
    // Previous first, then current; each on its own clock; weights 0.7 / 0.3.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].who, "splash");
    EXPECT_NEAR(calls[0].time, 1.0, 1e-12);
    EXPECT_NEAR(calls[0].alpha, 0.7f, 1e-6f);
    EXPECT_EQ(calls[1].who, "menu");
    EXPECT_NEAR(calls[1].time, 0.0, 1e-12);
    EXPECT_NEAR(calls[1].alpha, 0.3f, 1e-6f);
    EXPECT_EQ(calls[2].who, "splash");
    EXPECT_EQ(calls[2].what, "draw");
    EXPECT_EQ(calls[3].who, "menu");

    frame(2.1, 0.1);
    frame(2.2, 0.1);
    frame(2.3, 0.1);
    EXPECT_DOUBLE_EQ(fader.transition(), 1.0);
    // After the fade the previous screen still gets its calls, at weight 0.
    calls.clear();
    frame(2.4, 0.1);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].who, "splash");
    EXPECT_FLOAT_EQ(calls[0].alpha, 0.0f);
    EXPECT_NEAR(calls[1].time, 0.4, 1e-9);
    EXPECT_FLOAT_EQ(calls[1].alpha, 1.0f);
}

TEST_F(StateFaderTest, SwitchDuringAFadeIsDroppedNotQueued)
{
    fader.setState(&splash);
    frame(0.0, 0.02);
    ASSERT_TRUE(fader.setState(&menu));
    frame(0.1, 0.1);
    EXPECT_FALSE(fader.setState(&game));
    EXPECT_EQ(fader.state(), &menu);
    EXPECT_EQ(fader.previousState(), &splash);

    // Dropped up to a weight of 0.99, accepted from there on.
    frame(0.2, 0.1);
    frame(0.3, 0.126);
    EXPECT_NEAR(fader.transition(), 0.978, 1e-9);
    EXPECT_FALSE(fader.setState(&game));
    frame(0.31, 0.005);
    EXPECT_NEAR(fader.transition(), 0.993, 1e-9);
    EXPECT_TRUE(fader.setState(&game));
    EXPECT_EQ(fader.previousState(), &menu);

    // A screen that is neither current nor previous receives nothing.
    calls.clear();
    frame(1.0, 0.01);
    for (const Call& c : calls)
        EXPECT_NE(c.who, "splash");
}

// The post-processing's look eases towards the previous screen's wish by its
// weight, then towards the current one's by its own, from where it stood.
TEST_F(StateFaderTest, LookBlendsThePreviousThenTheCurrentScreensWishes)
{
    menu.wanted.hfAmount = 2.0f;
    game.wanted.hfAmount = 6.0f;
    PostLook start;
    start.hfAmount = 0.0f;

    fader.setState(&menu);
    frame(0.0, 0.02);
    EXPECT_FLOAT_EQ(fader.blendLooks(0.0, start).hfAmount, 2.0f) << "alone at full weight";

    fader.setState(&game);
    frame(1.0, 0.1); // transition 0.3: the menu pulls with 0.7, the game with 0.3
    const PostLook mixed = fader.blendLooks(1.0, start);
    EXPECT_FLOAT_EQ(mixed.hfAmount, (0.0f * 0.3f + 2.0f * 0.7f) * 0.7f + 6.0f * 0.3f);
    EXPECT_FLOAT_EQ(mixed.blurAmount, start.blurAmount) << "both wish the default";

    frame(2.0, 1.0); // the fade is over: the menu shows nothing and wishes nothing
    EXPECT_FLOAT_EQ(fader.blendLooks(2.0, start).hfAmount, 6.0f);
}

TEST(GameContext, AspectIsTheWholePartOfTheRatioAndScreenBoxStartsAtZero)
{
    struct Case {
        box2 viewport;
        float aspect;
    };
    const Case cases[] = {
        {box2(0, 0, 1280, 1024), 1.0f},
        {box2(0, 0, 1920, 1080), 1.0f},
        {box2(320, 0, 2240, 1080), 1.0f},
        {box2(0, 0, 1000, 400), 2.0f},
        {box2(0, 0, 1999, 1000), 1.0f},
        {box2(0, 0, 2000, 1000), 2.0f},
        {box2(0, 0, 800, 0), 1.0f},
    };
    std::vector<Call> calls;
    for (const Case& c : cases) {
        GameContext context(c.viewport.height(), c.viewport.width(), nullptr, nullptr, nullptr,
                            c.viewport, nullptr);
        EXPECT_FLOAT_EQ(context.aspect(), c.aspect) << toString(c.viewport);
        RecordingState state(context, "s", calls);
        EXPECT_EQ(state.screenBox(), box2(0, 0, c.viewport.width(), c.viewport.height()));
    }
}

} // namespace
