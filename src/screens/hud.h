// The heads-up display over one player's view, when the HUD setting is on:
// the player's wins this session in the top-left corner, and in the
// bottom-left corner the player's two keys during the first seconds of a
// round, or how to start the next one once the round is decided. Both
// corners lie inside the border and away from "You win" in the middle.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "math/box2.h"
#include "math/vec4.h"
#include "render/bitmapfont.h"

class GameContext;
class Settings;

class Hud {
public:
    // How long a new round shows its keys.
    static constexpr double KEYS_SHOWN_FOR = 3.0;
    // Text height in units of the game viewport's half-height, whatever the
    // size of the view, so that every view's text reads the same.
    static constexpr float TEXT_SIZE = 0.085f;

    // What one view shows; an empty line is not drawn.
    struct Lines {
        std::string score; // top left
        std::string hint;  // bottom left
    };
    // playerIndex: whose keys in `settings` (0..3; any other shows none);
    // roundTime: seconds the round has run.
    static Lines lines(const Settings& settings, int playerIndex, int wins, double roundTime, bool decided);

    explicit Hud(GameContext& context) : context_(&context) {}
    // view: the view's pixels, as its camera drew it this frame.
    void draw(box2 view, int playerIndex, const Lines& lines, float alpha) const;
    // Where a caption goes: across the top of a view below the score's
    // corner, or across its middle.
    enum class Row { TOP, MIDDLE, BOTTOM };
    // A line centred across a view, whatever the HUD setting: what the view
    // shows when it is not the player's own worm ("Out - watching Violet"),
    // or a word for the whole round ("Paused - P to go on").
    // scale: times the HUD's text size (the countdown's digits are large).
    void drawCaption(box2 view, const std::string& text, vec4 colour, float alpha, Row row = Row::TOP,
                     float scale = 1.0f) const;

    // Lines centred one under the other in the middle of the area, each in
    // its own colour (with the dark copy beneath as every HUD text).
    void drawBoard(box2 area, const std::vector<std::pair<std::string, vec4>>& lines, float alpha) const;

private:
    // Text height for a view, in its own units.
    float textSize(box2 view) const;

    GameContext* context_ = nullptr;
    // The scoreboard's texts and their outlines, kept from frame to frame.
    mutable std::vector<TextRun> boardRuns_;
};
