// The worms' colours: a person's by player number, a computer's by its
// number among the computers. The round paints its sparks with them and the
// drawing, the HUD and the controls screen show them.
#pragma once

#include "math/vec4.h"

namespace wormcolours {

constexpr vec4 rgb(int r, int g, int b)
{
    return vec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

} // namespace wormcolours

constexpr int PLAYER_COLOR_COUNT = 5;
inline constexpr vec4 PLAYER_COLORS[PLAYER_COLOR_COUNT] = {
    wormcolours::rgb(142, 233, 244), wormcolours::rgb(255, 119, 228), wormcolours::rgb(142, 244, 151),
    wormcolours::rgb(241, 217, 108), wormcolours::rgb(166, 107, 87),
};
// What a player calls them.
inline constexpr const char* PLAYER_COLOR_NAMES[PLAYER_COLOR_COUNT] = {"Cyan", "Pink", "Green", "Yellow",
                                                                       "Brown"};

// The kinds of computer worm, each with its colour and its temper
// (ComputerPilot::temperOf): computer c of a round is kind c % COMPUTER_KINDS.
constexpr int COMPUTER_KINDS = 3;
// White, violet, chartreuse: hues and tones that none of the players, the
// power-ups' red to orange nor the levels' blue use, so that each worm is
// told apart at a glance.
inline constexpr vec4 COMPUTER_COLORS[COMPUTER_KINDS] = {
    wormcolours::rgb(240, 240, 240), wormcolours::rgb(140, 70, 255), wormcolours::rgb(180, 255, 30)};
inline constexpr const char* COMPUTER_COLOR_NAMES[COMPUTER_KINDS] = {"White", "Violet", "Chartreuse"};

// The colour-blind safe palette, slot for slot in place of the five players'
// and three computers' colours: eight colours that stay apart (CIEDE2000 of
// at least 15 between any two) for normal sight and as protanopes,
// deuteranopes and tritanopes see them, bright enough over the dark sky and
// away from the levels' blue. The first four, the people's of a local game,
// stay at least 19 apart. Each has a name whose initial marks its worm's head.
constexpr int WORM_COLOUR_SLOTS = PLAYER_COLOR_COUNT + COMPUTER_KINDS;
inline constexpr vec4 SAFE_COLORS[WORM_COLOUR_SLOTS] = {
    wormcolours::rgb(15, 165, 165),  wormcolours::rgb(255, 0, 135),   wormcolours::rgb(255, 255, 255),
    wormcolours::rgb(195, 195, 0),   wormcolours::rgb(150, 135, 30),  wormcolours::rgb(195, 255, 180),
    wormcolours::rgb(180, 90, 255),  wormcolours::rgb(255, 165, 255),
};
inline constexpr const char* SAFE_COLOUR_NAMES[WORM_COLOUR_SLOTS] = {"Teal", "Rose",  "White",  "Yellow",
                                                                      "Olive", "Mint", "Violet", "Lilac"};
