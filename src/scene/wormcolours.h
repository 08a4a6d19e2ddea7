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
