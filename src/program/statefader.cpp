/*
 * Keeps two screens alive during a switch and gives them weights that add up to 1. setState() only
 * swaps the pointers; the next update() moves the clocks, so each screen is given the time since
 * its own start.
 */
#include "program/statefader.h"

#include <algorithm>

#include "screens/state.h"

bool StateFader::setState(State* next)
{
    if (transition_ < FADE_RUNNING)
        return false;
    previousState_ = state_;
    state_ = next;
    // The first screen has nothing to fade from and appears at full weight.
    if (previousState_ && previousState_ != next)
        transition_ = 0.0;
    stateEntered_ = true;
    return true;
}

void StateFader::update(double time, double frameTime)
{
    // The new state's clock starts with the first update after the switch.
    if (stateEntered_) {
        stateEntered_ = false;
        previousStateStart_ = stateStart_;
        stateStart_ = time;
    }
    // At 60 updates a second each adds 0.05, so a fade takes about 20 of them.
    transition_ = std::min(transition_ + frameTime * FADE_SPEED, 1.0);
    if (previousState_)
        previousState_->update(time - previousStateStart_, frameTime, static_cast<float>(1.0 - transition_));
    if (state_)
        state_->update(time - stateStart_, frameTime, static_cast<float>(transition_));
}

PostLook StateFader::blendLooks(double time, PostLook look) const
{
    if (previousState_)
        if (const auto wish = previousState_->postLook(time - previousStateStart_, static_cast<float>(1.0 - transition_)))
            look = look.towards(wish->look, wish->weight);
    if (state_)
        if (const auto wish = state_->postLook(time - stateStart_, static_cast<float>(transition_)))
            look = look.towards(wish->look, wish->weight);
    return look;
}

void StateFader::draw(double time)
{
    if (previousState_)
        previousState_->draw(time - previousStateStart_, static_cast<float>(1.0 - transition_));
    if (state_)
        state_->draw(time - stateStart_, static_cast<float>(transition_));
}
