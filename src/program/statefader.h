// The Game's current and previous screen and the cross-fade between them.
// A switch takes effect at once and fades over 1/3 s; the previous screen
// keeps being updated and drawn at the fading weight (so a round runs on
// behind the menu). A switch asked for while a fade runs is dropped.
#pragma once

#include "render/postlook.h"

class State;

class StateFader {
public:
    static constexpr double FADE_SPEED = 3.0;      // 1 / fade duration in seconds
    static constexpr double FADE_RUNNING = 0.99;   // below this, switches are dropped

    // Returns false when the switch was dropped.
    bool setState(State* next);
    void update(double time, double frameTime);
    void draw(double time);
    // `look` moved towards what the previous and then the current screen
    // want, each by its weight, as they are drawn at `time`.
    PostLook blendLooks(double time, PostLook look) const;

    State* state() const { return state_; }
    State* previousState() const { return previousState_; }
    double transition() const { return transition_; }

private:
    State* state_ = nullptr;
    State* previousState_ = nullptr;
    double transition_ = 1.0;
    bool stateEntered_ = false;
    double stateStart_ = 0.0;
    double previousStateStart_ = 0.0;
};
