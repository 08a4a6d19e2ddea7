// One menu screen: a title, a column of items, three creatures peeking in
// from the edges and an animated pointer with an eye. It only draws itself
// and keeps its selection; the Game interprets keys and clicks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/bitmapfont.h"
#include "screens/menulist.h"
#include "screens/monster.h"
#include "screens/state.h"

class Texture2D;
class TextLayer;

class MenuState : public State {
public:
    MenuState(std::string title, GameContext& context, std::vector<MenuItem> items);
    ~MenuState() override;

    void draw(double time, float alpha) override;
    std::optional<LookWish> postLook(double time, float alpha) const override;
    void update(double time, double frameTime, float alpha) override;

    // Plays the "menu" effect when the selection really moves.
    void select(int i);
    int selected() const { return list_.selected(); }
    int count() const { return list_.count(); }
    MenuItem& item(int i) { return list_.item(i); }
    std::string itemText(int i) const { return list_.itemText(i); }
    vec2 itemPosition(int i) const { return list_.itemPosition(i); }
    void keepFirstItemAt(float y) { list_.keepFirstAt(y); }
    MenuBox itemBox(int i) const;
    // The first item under p (viewport units), or -1.
    int itemAt(vec2 p) const;
    const std::string& title() const { return title_; }
    // The creatures, for a caller that seeds them to replay their moves.
    int monsterCount() const { return static_cast<int>(monsters_.size()); }
    Monster& monster(int i) { return *monsters_.at(static_cast<size_t>(i)); }
    // Seeds every creature and its eyes from `seed` on, one number each, so
    // that a test or a capture draws the same frame every run; returns the
    // next number.
    uint32_t seedMonsters(uint32_t seed)
    {
        for (const auto& monster : monsters_) {
            monster->seed(seed++);
            for (int e = 0; e < monster->eyeCount(); ++e)
                monster->eye(e).seed(seed++);
        }
        return seed;
    }
    // A layer the menus share (only one menu is ever settled at a time): its
    // GL objects then live as long as the menus, instead of being made
    // again each time a menu settles after a fade. Without one, the menu
    // makes its own while settled.
    void shareTextLayer(TextLayer& layer) { sharedTextLayer_ = &layer; }

private:
    // The title and the items, in drawing order, in the look the settings
    // choose (standard or high contrast).
    void collectTexts(float alpha);
    // A text, after its outline when it has one.
    void addText(const std::string& text, vec2 p, float size, vec4 colour, bool outlined);
    void addRun(const std::string& text, vec2 centre, float size, vec4 colour);
    void drawPointer(float alpha);
    MenuList::TextWidth textWidth() const;

    MenuList list_;
    std::string title_;
    std::vector<std::unique_ptr<Monster>> monsters_;
    Texture2D* eyeTexture_ = nullptr;
    std::vector<TextRun> texts_;
    size_t textCount_ = 0;
    std::unique_ptr<TextLayer> textLayer_;
    TextLayer* sharedTextLayer_ = nullptr;
};
