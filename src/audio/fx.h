// The eight sound effects, by name. Kept apart from the sound manager so that
// the code that triggers an effect (the round, the menus) does not see the
// audio library behind it.
#pragma once

enum FX { AVALE1, AVALE2, AVALE3, EXPLODE, MENU, MENU2, PLOP, DIE };

// What the effects are played on: the sound manager in the game, nothing in
// a round run without a window.
class EffectPlayer {
public:
    virtual ~EffectPlayer() = default;
    virtual void playEffect(FX which) = 0;
};
