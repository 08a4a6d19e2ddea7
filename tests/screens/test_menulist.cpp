// Menu layout and selection: where items sit, their hit boxes, and the
// "< ... >" frame of the selected item.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "res/settings.h"
#include "screens/menuaction.h"
#include "screens/menulist.h"

namespace {

// The settings the items step; each test starts them afresh.
Settings s;

std::vector<MenuItem> graphicsItems()
{
    std::vector<MenuItem> items;
    items.emplace_back("", std::make_unique<ChangeValueAction>(s, Setting::RESOLUTION), 0.7f);
    items.emplace_back("", std::make_unique<ChangeValueAction>(s, Setting::FULLSCREEN), 0.7f);
    items.emplace_back("HDR: ", std::make_unique<ChangeValueAction>(s, Setting::HDR), 0.7f);
    items.emplace_back("Post-FX: ", std::make_unique<ChangeValueAction>(s, Setting::POST_PROCESSING), 0.7f);
    items.emplace_back("Gamma: ", std::make_unique<ChangeValueAction>(s, Setting::GAMMA), 0.7f, &s);
    items.emplace_back("Blur: ", std::make_unique<ChangeValueAction>(s, Setting::BLUR_QUALITY), 0.7f, &s);
    items.emplace_back("", std::make_unique<GotoMenuActionOrRestartApp>(s, nullptr));
    return items;
}

std::vector<MenuItem> gameItems()
{
    std::vector<MenuItem> items;
    items.emplace_back("Start", std::make_unique<StartAGameAction>());
    items.emplace_back("Players: ", std::make_unique<ChangeValueAction>(s, Setting::HUMANS));
    items.emplace_back("Back", std::make_unique<GotoMenuAction>(nullptr));
    return items;
}

// Every glyph 30 pixels wide, cells 32 pixels high.
int fixedWidth(const std::string& text) { return static_cast<int>(text.size()) * 30; }

class MenuListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = Settings();
        s.set(Setting::HUMANS, 3);
    }
};

TEST_F(MenuListTest, ItemsAreStackedAroundTheCentreByTheirScale)
{
    const MenuList graphics(graphicsItems());
    const float expected[] = {0.62f, 0.48f, 0.34f, 0.2f, 0.06f, -0.08f, -0.22f};
    for (int i = 0; i < graphics.count(); ++i) {
        EXPECT_NEAR(graphics.itemPosition(i).x, 0.0f, 1e-6f);
        EXPECT_NEAR(graphics.itemPosition(i).y, expected[i], 1e-5f) << "item " << i;
    }
    const MenuList game(gameItems());
    EXPECT_NEAR(game.itemPosition(0).y, 0.4f, 1e-6f);
    EXPECT_NEAR(game.itemPosition(1).y, 0.2f, 1e-6f);
    EXPECT_NEAR(game.itemPosition(2).y, 0.0f, 1e-6f);
}

// Our GAME screen: "Start" and "Players" stay where the three-item screen
// has them, clear of the title (centred at 0.8, one text size high), our
// smaller items follow below them, and "Back" stays on the screen.
TEST_F(MenuListTest, AKeptFirstItemStaysPutAndTheRestStackBelow)
{
    std::vector<MenuItem> items = gameItems();
    for (Setting extra : {Setting::COMPUTERS, Setting::HUD})
        items.insert(items.end() - 1, MenuItem("", std::make_unique<ChangeValueAction>(s, extra), 0.7f));
    items.insert(items.end() - 1, MenuItem("Network", std::make_unique<GotoMenuAction>(nullptr), 0.7f));
    MenuList game(std::move(items));
    const float titleBottom = 0.8f - MenuList::TEXT_SIZE * 0.5f;
    // Centred as a whole, the first item would cross into the title.
    EXPECT_GT(game.itemBox(0, fixedWidth, 32).y1, titleBottom);
    game.keepFirstAt(0.4f);
    const float expected[] = {0.4f, 0.2f, 0.0f, -0.14f, -0.28f, -0.42f};
    ASSERT_EQ(game.count(), 6);
    for (int i = 0; i < game.count(); ++i)
        EXPECT_NEAR(game.itemPosition(i).y, expected[i], 1e-5f) << "item " << i;
    EXPECT_LT(game.itemBox(0, fixedWidth, 32).y1, titleBottom);
    EXPECT_GT(game.itemBox(5, fixedWidth, 32).y0, -1.0f);
}

TEST_F(MenuListTest, OnlyTheSelectedWorkingItemIsFramed)
{
    MenuList game(gameItems());
    EXPECT_EQ(game.itemText(0), "< Start >");
    EXPECT_EQ(game.itemText(1), "Players: 3");
    EXPECT_TRUE(game.select(1));
    EXPECT_EQ(game.itemText(0), "Start");
    EXPECT_EQ(game.itemText(1), "< Players: 3 >");

    // Without post-processing the gamma item is never framed, even selected.
    MenuList graphics(graphicsItems());
    graphics.select(4);
    EXPECT_EQ(graphics.itemText(4), "< Gamma: 2/10 >");
    s.set(Setting::POST_PROCESSING, 0);
    EXPECT_EQ(graphics.itemText(4), "Gamma: 2/10");

    // An item without an action is never framed.
    std::vector<MenuItem> bare;
    bare.emplace_back("Title only", nullptr);
    EXPECT_EQ(MenuList(std::move(bare)).itemText(0), "Title only");
}

TEST_F(MenuListTest, SelectReportsOnlyRealMoves)
{
    MenuList game(gameItems());
    EXPECT_FALSE(game.select(0));
    EXPECT_TRUE(game.select(2));
    EXPECT_FALSE(game.select(2));
    EXPECT_EQ(game.selected(), 2);
}

TEST_F(MenuListTest, HitBoxIsOneCellHighAndAsWideAsTheText)
{
    MenuList game(gameItems());
    // "< Start >" = 9 glyphs = 270 px; cells are 512 / 16 = 32 px, so the box
    // is 270 * 0.2 / 32 = 1.6875 wide and 0.2 high around (0, 0.4).
    const MenuBox box = game.itemBox(0, fixedWidth, 32);
    EXPECT_NEAR(box.x0, -0.84375f, 1e-5f);
    EXPECT_NEAR(box.x1, 0.84375f, 1e-5f);
    EXPECT_NEAR(box.y0, 0.3f, 1e-5f);
    EXPECT_NEAR(box.y1, 0.5f, 1e-5f);

    // Left and bottom edges belong to the box, right and top do not.
    EXPECT_TRUE(box.contains(vec2(box.x0, box.y0)));
    EXPECT_FALSE(box.contains(vec2(box.x1, 0.4f)));
    EXPECT_FALSE(box.contains(vec2(0.0f, box.y1)));
}

TEST_F(MenuListTest, ItemAtFindsTheFirstMatchingBox)
{
    const MenuList graphics(graphicsItems());
    // The small items' boxes are 0.2 high but 0.14 apart: where two overlap
    // the upper one wins.
    EXPECT_EQ(graphics.itemAt(vec2(0.0f, 0.62f), fixedWidth, 32), 0);
    EXPECT_EQ(graphics.itemAt(vec2(0.0f, 0.53f), fixedWidth, 32), 0);
    EXPECT_EQ(graphics.itemAt(vec2(0.0f, 0.51f), fixedWidth, 32), 1);
    EXPECT_EQ(graphics.itemAt(vec2(0.0f, -0.22f), fixedWidth, 32), 6);
    // Outside every item.
    EXPECT_EQ(graphics.itemAt(vec2(0.0f, 0.9f), fixedWidth, 32), -1);
    EXPECT_EQ(graphics.itemAt(vec2(1.5f, 0.2f), fixedWidth, 32), -1);
    EXPECT_EQ(graphics.itemAt(vec2(-2.0f, 2.0f), fixedWidth, 32), -1);
}

} // namespace
