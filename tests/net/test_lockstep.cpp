// The lockstep of two machines passing packets by hand: what the input
// delay does to the ticks the local commands land on when it changes.
#include "net/lockstep.h"

#include <gtest/gtest.h>

namespace net {
namespace {

TEST(Lockstep, ADelayThatChangesNeitherSkipsNorRepeatsATick)
{
    // One worm each: the host's slot 0, the joiner's slot 1.
    RoundStart round;
    round.inputDelay = 2;
    round.slotCount = 2;
    round.slots[0] = WormSlot{0, SlotKind::PERSON, 0, 0};
    round.slots[1] = WormSlot{1, SlotKind::PERSON, 0, 1};
    Lockstep host(round, 0);
    Lockstep joiner(round, 1);
    auto exchange = [&] {
        Commands packet;
        joiner.outgoing(0, packet);
        EXPECT_EQ(Verdict::TAKEN, host.receive(1, packet));
        host.outgoing(1, packet);
        EXPECT_EQ(Verdict::TAKEN, joiner.receive(0, packet));
    };
    // The joiner's person steers by tick: LEFT, then RIGHT from tick 10
    // (when the delay grows to 6), both keys from tick 20 (when it falls
    // to 3): holding both slows the worm, so it travels as itself.
    std::vector<int8_t> played;
    for (uint32_t tick = 0; tick < 40; ++tick) {
        if (tick == 10)
            joiner.setInputDelay(6);
        if (tick == 20)
            joiner.setInputDelay(3);
        const int8_t steer = tick < 10 ? LEFT : tick < 20 ? RIGHT : BOTH;
        const int8_t commands[MAX_WORMS] = {NONE, steer};
        joiner.submitLocal(tick, commands);
        host.submitLocal(tick, commands);
        exchange();
        int8_t hostSees[MAX_WORMS];
        int8_t joinerSees[MAX_WORMS];
        ASSERT_TRUE(host.commandsFor(tick, hostSees)) << tick;
        ASSERT_TRUE(joiner.commandsFor(tick, joinerSees)) << tick;
        ASSERT_EQ(hostSees[1], joinerSees[1]) << tick;
        played.push_back(joinerSees[1]);
    }
    // Ticks 0-1: nobody steers yet; 2-11: LEFT given at ticks 0-9; 12-15:
    // the ticks the longer delay skipped take RIGHT, given at tick 10, as
    // do 16-25 (ticks 10-19 plus 6); the shorter delay lands tick 20's
    // BOTH on 23, already given: it waits until tick 23 + 3 = 26.
    std::vector<int8_t> expected(40, NONE);
    for (int t = 2; t < 12; ++t)
        expected[t] = LEFT;
    for (int t = 12; t < 26; ++t)
        expected[t] = RIGHT;
    for (int t = 26; t < 40; ++t)
        expected[t] = BOTH;
    EXPECT_EQ(expected, played);
}

} // namespace
} // namespace net
