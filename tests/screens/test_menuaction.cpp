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

// Every test starts from newly constructed settings. The table test also calls SetUp by hand, so
// SetUp has to reset everything itself and not count on a new fixture object.
class MenuActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = Settings();
        s.startRun();
    }
    Settings s;
};

// One row of the step table: put a setting at a start value, take a single step, and compare the
// item's text before and after it. The computers field comes last with a default of 0, so only the
// rows that need a computer name it.
struct StepCase {
    const char* name;
    Setting setting;
    int start;
    bool next;          // next() or previous()
    const char* before; // text before the step
    const char* after;  // text after it
    int computers = 0;  // "Players: 1" is offered only while a computer plays
};

// The range of a setting can depend on another one. Players go up from 4 to 2 while no computer
// plays, but from 4 to 1 with one. A stored 1 is still shown when it is not on offer, and steps
// from there to 4 or 2.
TEST_F(MenuActionTest, ValueActionsStepAndWrapAround)
{
    // The start is the stored number, not the text: skill 2 reads "hard", and resolution 12 is the
    // last entry, so one step up lands on entry 0, "Auto res.". For two-valued settings next and
    // previous both flip the value.
    const StepCase cases[] = {
        {"players up from 4", Setting::HUMANS, 4, true, "4", "2"},
        {"players down from 2", Setting::HUMANS, 2, false, "2", "4"},
        {"players down from 1 loaded from the file", Setting::HUMANS, 1, false, "1", "4"},
        {"players up from 1 loaded from the file", Setting::HUMANS, 1, true, "1", "2"},
        {"players up from 4 with a computer", Setting::HUMANS, 4, true, "4", "1", 1},
        {"players down from 2 with computers", Setting::HUMANS, 2, false, "2", "1", 3},
        {"players down from 1 with a computer", Setting::HUMANS, 1, false, "1", "4", 1},
        {"players up from 2", Setting::HUMANS, 2, true, "2", "3"},
        {"skill up from hard", Setting::SKILL, 2, true, "hard", "easy"},
        {"skill down from normal", Setting::SKILL, 1, false, "normal", "easy"},
        {"computers up from 3", Setting::COMPUTERS, 3, true, "3", "0"},
        {"computers down from 0", Setting::COMPUTERS, 0, false, "0", "3"},
        {"computers up from 0", Setting::COMPUTERS, 0, true, "0", "1"},
        {"resolution up from the last", Setting::RESOLUTION, 12, true, "1920 x 1200", "Auto res."},
        {"resolution down from the first", Setting::RESOLUTION, 0, false, "Auto res.", "1920 x 1200"},
        {"resolution up", Setting::RESOLUTION, 6, true, "1280 x 1024", "1368 x 768"},
        {"gamma up from 10", Setting::GAMMA, 10, true, "10/10", "0/10"},
        {"gamma down from 0", Setting::GAMMA, 0, false, "0/10", "10/10"},
        {"effects up from 10", Setting::FX_VOLUME, 10, true, "10/10", "0/10"},
        {"effects down from 0", Setting::FX_VOLUME, 0, false, "0/10", "10/10"},
        {"music up from 10", Setting::MUSIC_VOLUME, 10, true, "10/10", "0/10"},
        {"music down from 3", Setting::MUSIC_VOLUME, 3, false, "3/10", "2/10"},
        {"fullscreen off", Setting::FULLSCREEN, 1, true, "Fullscreen", "No fullscreen"},
        {"fullscreen on", Setting::FULLSCREEN, 0, false, "No fullscreen", "Fullscreen"},
        {"HDR", Setting::HDR, 1, false, "on", "off"},
        {"post-processing", Setting::POST_PROCESSING, 0, true, "off", "on"},
        {"blur", Setting::BLUR_QUALITY, 1, true, "nice", "ugly"},
        {"blur back on", Setting::BLUR_QUALITY, 0, false, "ugly", "nice"},
        {"colours up from standard", Setting::COLOURS, 0, true, "standard", "colour-blind safe"},
        {"colours up from safe", Setting::COLOURS, 1, true, "colour-blind safe", "standard"},
        {"menus down from standard", Setting::MENU_LOOK, 0, false, "standard", "high contrast"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs SetUp once per test, not per row, so without this call a row would
        // inherit the values of the one before.
        SetUp();
        // Must come before the row's own setting. In "computers up from 3" the field is 0 and the
        // start is 3; the other order would leave 0 in place.
        s.set(Setting::COMPUTERS, c.computers);
        s.set(c.setting, c.start);
        ChangeValueAction action(s, c.setting);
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
    ChangeValueAction music(s, Setting::MUSIC_VOLUME, [&](int volume) { reported.push_back(volume); });
    // Set directly and not through the action, so this 10 is not reported; the list below holds
    // results of steps only.
    s.set(Setting::MUSIC_VOLUME, 10);
    music.next();
    music.previous();
    music.previous();
    // From 10, next wraps to 0, previous wraps back to 10, and the second previous gives 9.
    EXPECT_EQ(reported, (std::vector<int>{0, 10, 9}));
    EXPECT_EQ(s.musicVolume(), 9);
}

// What the machine cannot do is not the player's choice: the item shows
// "ugly" and does not step, and the saved choice stays "nice".
TEST_F(MenuActionTest, BlurShowsUglyWithoutChangingTheChoiceWhenTheBlurCouldNotBeCreated)
{
    bool blurWorks = false;
    // The empty braces stand for no report callback, so the steps must work without one. The last
    // argument captures blurWorks by reference, which lets the test change the answer later under
    // the same action.
    ChangeValueAction action(s, Setting::BLUR_QUALITY, {}, [&] { return blurWorks; });
    EXPECT_EQ(action.text(), "ugly");
    action.next();
    EXPECT_EQ(action.text(), "ugly");
    action.previous();
    EXPECT_EQ(action.text(), "ugly");
    EXPECT_TRUE(s.blurQuality());
    // The text follows at once, so the action asks again each time instead of keeping the first
    // answer.
    blurWorks = true;
    EXPECT_EQ(action.text(), "nice");
    action.next();
    EXPECT_FALSE(s.blurQuality());
}

// The text depends on a comparison with the values at the start, not on whether anything was ever
// stepped: going away and coming back reads "Back" again.
TEST_F(MenuActionTest, LastGraphicsItemAppliesOnlyWhileAWindowSettingDiffers)
{
    // The target menu may be null here because the test reads only the text and the restart flag
    // and never triggers the action.
    GotoMenuActionOrRestartApp back(s, nullptr);
    ChangeValueAction fullscreen(s, Setting::FULLSCREEN);
    ChangeValueAction resolution(s, Setting::RESOLUTION);
    ChangeValueAction hdr(s, Setting::HDR);
    ChangeValueAction gamma(s, Setting::GAMMA);
    ChangeValueAction post(s, Setting::POST_PROCESSING);
    EXPECT_EQ(back.text(), "Back");

    // Settings that need no new window never ask for a restart.
    gamma.next();
    post.next();
    EXPECT_EQ(back.text(), "Back");

    fullscreen.next();
    EXPECT_EQ(back.text(), "Apply");
    fullscreen.next();
    EXPECT_EQ(back.text(), "Back");

    // Down and up again cancel out, also across the wrap, so the resolution ends where it began.
    resolution.previous();
    EXPECT_EQ(back.text(), "Apply");
    resolution.next();
    EXPECT_EQ(back.text(), "Back");

    // Fullscreen and resolution are back at their starting values, so HDR alone causes this
    // "Apply".
    hdr.next();
    EXPECT_TRUE(back.restartNeeded());
    EXPECT_EQ(back.text(), "Apply");
}

TEST_F(MenuActionTest, ItemTextIsLabelAndActionText)
{
    s.set(Setting::HUMANS, 3);
    MenuItem players(settingRow(Setting::HUMANS).label, std::make_unique<ChangeValueAction>(s, Setting::HUMANS));
    EXPECT_EQ(players.text(), "Players: 3");
    // With an empty label the value stands alone, without a separator. The separator in "Players:
    // " belongs to the label.
    MenuItem resolution("", std::make_unique<ChangeValueAction>(s, Setting::RESOLUTION), 0.7f);
    EXPECT_EQ(resolution.text(), "Auto res.");
    MenuItem bare("Orphan", nullptr);
    EXPECT_EQ(bare.text(), "Orphan");
    EXPECT_EQ(bare.action(), nullptr);
}

TEST_F(MenuActionTest, PostProcessingItemsAreDisabledWithoutIt)
{
    // Only gamma is given the settings, and that is what ties it to post-processing. The HDR item
    // has none and stays enabled.
    MenuItem gamma("Gamma: ", std::make_unique<ChangeValueAction>(s, Setting::GAMMA), 0.7f, &s);
    MenuItem hdr("HDR: ", std::make_unique<ChangeValueAction>(s, Setting::HDR), 0.7f);
    EXPECT_TRUE(gamma.enabled());
    s.set(Setting::POST_PROCESSING, 0);
    EXPECT_FALSE(gamma.enabled());
    EXPECT_TRUE(hdr.enabled());
}

} // namespace
