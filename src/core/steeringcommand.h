// What a worm is told each tick: turn left, go straight or turn right. A
// person's keys, a computer's decision, a replay file and a network packet
// all come down to this value, and the round reads nothing else to steer.
// Both turn keys held is kept apart from neither: the worm goes straight but
// slows as it does for any held key, as it always has. GONE says that the
// worm's person left a networked game: the worm dies where it is.
#pragma once

#include <array>
#include <cstdint>

struct SteeringCommand {
    static constexpr uint8_t LEFT = 1;
    static constexpr uint8_t RIGHT = 2;
    static constexpr uint8_t GONE = 4;
    // The bits above; any other bit is not a command.
    static constexpr uint8_t MASK = LEFT | RIGHT | GONE;

    uint8_t bits = 0;

    static constexpr SteeringCommand none() { return SteeringCommand{0}; }
    static constexpr SteeringCommand left() { return SteeringCommand{LEFT}; }
    static constexpr SteeringCommand right() { return SteeringCommand{RIGHT}; }
    static constexpr SteeringCommand gone() { return SteeringCommand{GONE}; }
    static constexpr SteeringCommand keys(bool leftHeld, bool rightHeld)
    {
        return SteeringCommand{static_cast<uint8_t>((leftHeld ? LEFT : 0) | (rightHeld ? RIGHT : 0))};
    }
    // -1 left .. +1 right, as a pilot answers; anything else is straight on.
    static constexpr SteeringCommand fromInput(int input)
    {
        return input < 0 ? left() : input > 0 ? right() : none();
    }

    constexpr bool leftHeld() const { return (bits & LEFT) != 0; }
    constexpr bool rightHeld() const { return (bits & RIGHT) != 0; }
    constexpr bool isGone() const { return (bits & GONE) != 0; }
    // -1 for left, +1 for right, 0 for neither or both.
    constexpr int input() const { return (rightHeld() ? 1 : 0) - (leftHeld() ? 1 : 0); }
    // A held key slows the worm, even when both are held and cancel out.
    constexpr bool turning() const { return (bits & (LEFT | RIGHT)) != 0; }

    constexpr bool operator==(SteeringCommand other) const { return bits == other.bits; }
    constexpr bool operator!=(SteeringCommand other) const { return bits != other.bits; }
};

// The most worms a round holds: four people and three computers on one
// machine, eight in all over the network.
constexpr int MAX_WORMS = 8;

// One tick's commands, by worm index. A computer's slot is ignored: its
// pilot decides inside the round.
using TickCommands = std::array<SteeringCommand, MAX_WORMS>;
