// Turns the frames' times into the round's fixed ticks: the time of each
// frame is added up and every whole tick in it is due. Drawing runs at any
// rate; the round only ever advances by whole ticks, so the same commands
// give the same round at 20, 60 or 144 frames a second.
#pragma once

#include "scene/player.h"

class TickClock {
public:
    static constexpr double TICK = Player::STEP;
    // A frame runs at most this many ticks; a machine that falls further
    // behind than that drops the backlog (the round slows down) rather than
    // spending ever longer frames catching up.
    static constexpr int MAX_TICKS_PER_FRAME = 10;

    // Adds a frame's time (scaled by speed: 2 plays twice as fast) and
    // returns the ticks due now; the rest of a tick waits for the next frame.
    int advance(double frameTime, double speed = 1.0)
    {
        if (frameTime > 0.0)
            pending_ += frameTime * speed;
        int due = 0;
        while (pending_ >= TICK && due < MAX_TICKS_PER_FRAME) {
            pending_ -= TICK;
            ++due;
        }
        if (pending_ >= TICK)
            pending_ = 0.0;
        return due;
    }

    // The part of a tick already waited for, 0..TICK.
    double pending() const { return pending_; }
    void reset() { pending_ = 0.0; }

private:
    double pending_ = 0.0;
};
