// Menu actions: what each value item shows and how it steps, wrapping at both
// ends, and when the GRAPHICS screen's last item turns from "Back" to "Apply".
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "res/settings.h"
#include "screens/menuaction.h"
#include "screens/menuitem.h"

namespace {

class MenuActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::resolution = settings::resolutionAtStart = 0;
        settings::fullscreen = settings::fullscreenAtStart = true;
        settings::useHDR = settings::hdrAtStart = true;
        settings::usePostProcessing = true;
        settings::blurQuality = true;
        settings::blurAvailable = true;
        settings::gammaModifier = 2;
        settings::musicVolume = 7;
        settings::fxVolume = 7;
        settings::humans = 2;
        settings::computers = 0;
    }
};

struct StepCase {
    const char* name;
    const ValueSetting* setting;
    std::function<void()> setUp;
    bool next;          // next() or previous()
    const char* before; // text before the step
    const char* after;  // text after it
};

TEST_F(MenuActionTest, ValueActionsStepAndWrapAround)
{
    const StepCase cases[] = {
        {"players up from 4", &values::players, [] { settings::humans = 4; }, true, "4", "1"},
        {"players down from 2", &values::players, [] { settings::humans = 2; }, false, "2", "1"},
        {"players down from 1", &values::players, [] { settings::humans = 1; }, false, "1", "4"},
        {"players up from 2", &values::players, [] { settings::humans = 2; }, true, "2", "3"},
        {"computers up from 3", &values::computers, [] { settings::computers = 3; }, true, "3", "0"},
        {"computers down from 0", &values::computers, [] { settings::computers = 0; }, false, "0", "3"},
        {"computers up from 0", &values::computers, [] { settings::computers = 0; }, true, "0", "1"},
        // Hand-edited values at the ends of int's range wrap like any other.
        {"players up from INT_MAX", &values::players, [] { settings::humans = INT_MAX; }, true, "2147483647", "1"},
        {"players down from INT_MIN", &values::players, [] { settings::humans = INT_MIN; }, false, "-2147483648", "4"},
        {"gamma down from INT_MIN", &values::gamma, [] { settings::gammaModifier = INT_MIN; }, false, "-2147483648/10", "10/10"},
        {"resolution up from the last", &values::resolution, [] { settings::resolution = 12; }, true, "1920 x 1200", "Auto res."},
        {"resolution down from the first", &values::resolution, [] { settings::resolution = 0; }, false, "Auto res.", "1920 x 1200"},
        {"resolution up", &values::resolution, [] { settings::resolution = 6; }, true, "1280 x 1024", "1368 x 768"},
        {"gamma up from 10", &values::gamma, [] { settings::gammaModifier = 10; }, true, "10/10", "0/10"},
        {"gamma down from 0", &values::gamma, [] { settings::gammaModifier = 0; }, false, "0/10", "10/10"},
        {"effects up from 10", &values::fxVolume, [] { settings::fxVolume = 10; }, true, "10/10", "0/10"},
        {"effects down from 0", &values::fxVolume, [] { settings::fxVolume = 0; }, false, "0/10", "10/10"},
        {"music up from 10", &values::musicVolume, [] { settings::musicVolume = 10; }, true, "10/10", "0/10"},
        {"music down from 3", &values::musicVolume, [] { settings::musicVolume = 3; }, false, "3/10", "2/10"},
        {"fullscreen off", &values::fullscreen, [] { settings::fullscreen = true; }, true, "Fullscreen", "No fullscreen"},
        {"fullscreen on", &values::fullscreen, [] { settings::fullscreen = false; }, false, "No fullscreen", "Fullscreen"},
        {"HDR", &values::hdr, [] { settings::useHDR = true; }, false, "on", "off"},
        {"post-processing", &values::postProcessing, [] { settings::usePostProcessing = false; }, true, "off", "on"},
        {"blur", &values::blurQuality, [] { settings::blurQuality = true; }, true, "nice", "ugly"},
        {"blur back on", &values::blurQuality, [] { settings::blurQuality = false; }, false, "ugly", "nice"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.setUp();
        ChangeValueAction action(*c.setting);
        EXPECT_EQ(action.text(), c.before);
        if (c.next)
            action.next();
        else
            action.previous();
        EXPECT_EQ(action.text(), c.after);
    }
}

// The music volume reaches the mixer at every step, wrapped value included.
TEST_F(MenuActionTest, StepsReportTheNewValue)
{
    std::vector<int> reported;
    ChangeValueAction music(values::musicVolume, [&](int volume) { reported.push_back(volume); });
    settings::musicVolume = 10;
    music.next();
    music.previous();
    music.previous();
    EXPECT_EQ(reported, (std::vector<int>{0, 10, 9}));
    EXPECT_EQ(settings::musicVolume, 9);
}

TEST_F(MenuActionTest, BlurStaysUglyWhenTheBlurCouldNotBeCreated)
{
    settings::blurAvailable = false;
    settings::blurQuality = false;
    ChangeValueAction action(values::blurQuality);
    action.next();
    EXPECT_EQ(action.text(), "ugly");
    action.previous();
    EXPECT_EQ(action.text(), "ugly");
    // Even a quality left on by the file is turned off by the first press.
    settings::blurQuality = true;
    action.next();
    EXPECT_FALSE(settings::blurQuality);
}

TEST_F(MenuActionTest, LastGraphicsItemAppliesOnlyWhileAWindowSettingDiffers)
{
    GotoMenuActionOrRestartApp back(nullptr);
    ChangeValueAction fullscreen(values::fullscreen);
    ChangeValueAction resolution(values::resolution);
    ChangeValueAction hdr(values::hdr);
    ChangeValueAction gamma(values::gamma);
    ChangeValueAction post(values::postProcessing);
    EXPECT_EQ(back.text(), "Back");

    // Settings that need no new window never ask for a restart.
    gamma.next();
    post.next();
    EXPECT_EQ(back.text(), "Back");

    fullscreen.next();
    EXPECT_EQ(back.text(), "Apply");
    fullscreen.next();
    EXPECT_EQ(back.text(), "Back");

    resolution.previous();
    EXPECT_EQ(back.text(), "Apply");
    resolution.next();
    EXPECT_EQ(back.text(), "Back");

    hdr.next();
    EXPECT_TRUE(GotoMenuActionOrRestartApp::restartNeeded());
    EXPECT_EQ(back.text(), "Apply");
}

TEST_F(MenuActionTest, ItemTextIsLabelAndActionText)
{
    settings::humans = 3;
    MenuItem players("Players: ", std::make_unique<ChangeValueAction>(values::players));
    EXPECT_EQ(players.text(), "Players: 3");
    MenuItem resolution("", std::make_unique<ChangeValueAction>(values::resolution), 0.7f);
    EXPECT_EQ(resolution.text(), "Auto res.");
    MenuItem bare("Orphan", nullptr);
    EXPECT_EQ(bare.text(), "Orphan");
    EXPECT_EQ(bare.action(), nullptr);
}

TEST_F(MenuActionTest, PostProcessingItemsAreDisabledWithoutIt)
{
    MenuItem gamma("Gamma: ", std::make_unique<ChangeValueAction>(values::gamma), 0.7f, true);
    MenuItem hdr("HDR: ", std::make_unique<ChangeValueAction>(values::hdr), 0.7f, false);
    EXPECT_TRUE(gamma.enabled());
    settings::usePostProcessing = false;
    EXPECT_FALSE(gamma.enabled());
    EXPECT_TRUE(hdr.enabled());
}

} // namespace
