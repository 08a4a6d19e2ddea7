// Networked rounds of four machines over the simulated network: the same
// rounds everywhere under every network condition, machines that leave,
// rounds that go apart, and peers that send what they should not.
#include "support/lan.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/format.h"

namespace net {
namespace {

// Two, one, two and one people: six worms, and two computers make eight.
const std::vector<int> PEOPLE = {2, 1, 2, 1};
// With the six people this fills all MAX_WORMS slots, which the first test checks.
constexpr int COMPUTERS = 2;

// Checks that every machine played the same ticks of round `round` and that
// none fell more than `slack` ticks short of `ticks`.
void expectSameRound(const Lan& lan, size_t round, size_t ticks, size_t slack, const std::string& label)
{
    // The host's hashes are the measure for the others. at() throws if the host never played this
    // round.
    const std::vector<uint64_t>& host = lan.machines[0].hashes.at(round);
    for (size_t m = 0; m < lan.machines.size(); ++m) {
        // A failed ASSERT in a helper returns from the helper only, so the calling test goes on
        // with its next check.
        ASSERT_GT(lan.machines[m].hashes.size(), round) << label << ": machine " << m << " never started it";
        const std::vector<uint64_t>& mine = lan.machines[m].hashes[round];
        // The slack is added on the left because the sizes are unsigned: ticks - slack would wrap
        // round if the slack were the larger.
        EXPECT_GE(mine.size() + slack, ticks) << label << ": machine " << m << " fell behind";
        // The simulation stops with the machines a few ticks apart, so only the ticks both have
        // played can be compared. How far one may lag is the check above.
        const size_t common = std::min(mine.size(), host.size());
        const auto apart = std::mismatch(mine.begin(), mine.begin() + common, host.begin());
        EXPECT_EQ(apart.first, mine.begin() + common)
            << label << ": machine " << m << " went apart at tick " << (apart.first - mine.begin());
    }
}

// Nine conditions from a perfect link to 150 ms with a tenth of the packets lost, and two rounds
// under each, the second started while the first still runs.
TEST(NetPlay, EveryMachinePlaysTheSameRoundsUnderEveryCondition)
{
    const struct {
        int delayMs;
        int jitterMs;
        double loss;
        double reorder;
    } conditions[] = {
        {0, 0, 0.0, 0.0},     {0, 5, 0.02, 0.05},    {0, 5, 0.10, 0.10},
        {50, 15, 0.0, 0.05},  {50, 15, 0.02, 0.05},  {50, 15, 0.10, 0.10},
        {150, 30, 0.0, 0.05}, {150, 30, 0.02, 0.05}, {150, 30, 0.10, 0.10},
    };
    std::printf("delay jitter  loss reorder | input delay | longest stall, bound (ms) | ticks | bytes/s sent: host, joiner\n");
    uint32_t seed = 100;
    for (const auto& c : conditions) {
        const std::string label = "delay " + std::to_string(c.delayMs) + " ms, loss " +
                                  std::to_string(static_cast<int>(c.loss * 100)) + " %";
        LogCapture log;
        // The seed goes up first, so the first condition has 101 for the network and its first
        // round, and 1101 for its second. No two conditions share one.
        Lan lan(++seed, LinkConditions{c.delayMs, c.jitterMs, c.loss, c.reorder}, PEOPLE);
        ASSERT_TRUE(lan.joinAll()) << label;
        lan.run(1000);
        // Counted from here, so that the traffic of joining stays out of the bytes per second.
        const uint64_t sentBefore[2] = {lan.network.sent(0).bytes, lan.network.sent(1).bytes};
        lan.machines[0].session->startRound(seed, 1, COMPUTERS);
        lan.run(20000);
        const int delay = lan.machines[0].session->inputDelay();
        // Must match the 20000 ms just run, as the byte counts are divided by it.
        const double seconds = 20.0;
        const uint64_t bytesPerSecond[2] = {
            static_cast<uint64_t>((lan.network.sent(0).bytes - sentBefore[0]) / seconds),
            static_cast<uint64_t>((lan.network.sent(1).bytes - sentBefore[1]) / seconds)};
        // Starting the next round ends the one being played, without a step in between.
        lan.machines[0].session->startRound(seed + 1000, 2, COMPUTERS);
        lan.run(10000);

        ASSERT_EQ(MAX_WORMS, lan.machines[0].session->round().slotCount);
        // The stalls allowed: a packet's way there and a round trip, plus a
        // tick for the repeat that makes good a loss and a tick of frames.
        const uint64_t oneWay = static_cast<uint64_t>(c.delayMs + c.jitterMs);
        // With 50 ms delay and 15 ms jitter oneWay is 65, so the bound is 65 + 130 = 195 ms and
        // two ticks.
        const uint64_t bound = oneWay + 2 * oneWay + 2 * TICK_MS;
        uint64_t longest = 0;
        for (const PlayingMachine& machine : lan.machines) {
            // The longest stall is taken over all machines and both rounds, as it is read only
            // after the second.
            longest = std::max(longest, machine.longestStall);
            EXPECT_FALSE(machine.has(NetEvent::DESYNC)) << label;
        }
        EXPECT_LE(longest, bound) << label;
        // Honest machines never trip the checks for hostile packets.
        EXPECT_EQ(0, log.count(Logger::WTF, "net: dropped")) << label;
        // Each round ends where the next starts: within the catching up of
        // a round trip and the input delay.
        const size_t slack = static_cast<size_t>(3 * oneWay / TICK_MS + MAX_INPUT_DELAY);
        expectSameRound(lan, 0, 20000 / TICK_MS, slack, label + ", round 1");
        expectSameRound(lan, 1, 10000 / TICK_MS, slack, label + ", round 2");
        std::printf("%5d %6d %4.0f%% %6.0f%% | %11d | %13llu, %5llu | %5zu | %llu, %llu\n", c.delayMs, c.jitterMs,
                    c.loss * 100, c.reorder * 100, delay, static_cast<unsigned long long>(longest),
                    static_cast<unsigned long long>(bound), lan.machines[3].hashes[0].size(),
                    static_cast<unsigned long long>(bytesPerSecond[0]),
                    static_cast<unsigned long long>(bytesPerSecond[1]));
    }
}

TEST(NetPlay, TheHashGoesToTheLogAlikeOnEveryMachine)
{
    LogCapture log;
    Lan lan(3, LinkConditions{20, 5, 0.02, 0.05}, PEOPLE);
    ASSERT_TRUE(lan.joinAll());
    lan.run(500);
    lan.machines[0].session->startRound(42, 0, COMPUTERS);
    // The second on top of the ten leaves the machines time to reach tick 400 in spite of delay
    // and loss.
    lan.run(10000 + 1000);
    const std::vector<std::string> lines = log.at(Logger::INFO);
    // The blank after "hash" and the full words before it make the match exact: a line for tick
    // 4000 does not start with the text for tick 400.
    for (const char* tick : {"net: tick 0 hash ", "net: tick 400 hash "}) {
        std::vector<std::string> found;
        // All the machines run in this process and write to one captured log. rfind with position
        // 0 accepts a line only if it begins with the text.
        for (const std::string& line : lines)
            if (line.rfind(tick, 0) == 0)
                found.push_back(line);
        // PEOPLE has one entry per machine, so four lines are due for each tick.
        ASSERT_EQ(PEOPLE.size(), found.size()) << tick;
        // Whole lines are compared with the first one found: the count reaches four only if every
        // machine logged the same hash.
        EXPECT_EQ(std::count(found.begin(), found.end(), found[0]), static_cast<long>(found.size())) << found[0];
    }
}

TEST(NetPlay, ARoundThatGoesApartEndsOnEveryMachineNamingBothHashes)
{
    LogCapture log;
    Lan lan(4, LinkConditions{50, 10, 0.02, 0.05}, PEOPLE);
    ASSERT_TRUE(lan.joinAll());
    lan.run(500);
    // Set before the round starts, so that machine 2 alone goes wrong when it gets to tick 500.
    lan.machines[2].corruptAtTick = 500;
    lan.machines[0].session->startRound(9, 0, COMPUTERS);
    lan.run(20000);
    // The number the session goes by, which need not be the index 2 in lan.machines.
    const int faulty = lan.machines[2].session->localMachine();
    for (size_t m = 0; m < lan.machines.size(); ++m) {
        const PlayingMachine& machine = lan.machines[m];
        ASSERT_TRUE(machine.has(NetEvent::DESYNC)) << "machine " << m;
        const auto desync = std::find_if(machine.events.begin(), machine.events.end(),
                                         [](const NetEvent& e) { return e.type == NetEvent::DESYNC; });
        // Found at the first report after the fault, on both sides of it.
        EXPECT_EQ(520u, desync->tick) << "machine " << m;
        // The faulty machine and another, with both hashes.
        EXPECT_TRUE(desync->desync.machine == faulty || desync->desync.otherMachine == faulty) << "machine " << m;
        EXPECT_NE(desync->desync.hash, desync->desync.otherHash);
        // The message must hold each hash as 16 hex digits with leading zeros: 255 would stand
        // there as 00000000000000ff.
        for (uint64_t hash : {desync->desync.hash, desync->desync.otherHash})
            EXPECT_NE(std::string::npos, desync->message.find(strFormat("%016llx", (unsigned long long)hash)))
                << desync->message;
        EXPECT_FALSE(machine.session->inRound());
        // Nobody plays on past it.
        EXPECT_LT(machine.hashes[0].size(), 520u + 2 * MAX_INPUT_DELAY + 40) << "machine " << m;
    }
    // One log entry per machine: the same desync must not be reported twice by anyone.
    EXPECT_EQ(static_cast<int>(PEOPLE.size()), log.count(Logger::EPICFAIL, "net: desync: "));
}

TEST(NetPlay, AMachineThatLeavesLosesItsWormsAtTheSameTickEverywhere)
{
    // Runs the same round twice: once the machine says goodbye, once it just falls silent and the
    // others have to find out.
    for (const bool vanishes : {false, true}) {
        const std::string label = vanishes ? "switched off" : "left";
        Lan lan(5, LinkConditions{50, 15, 0.02, 0.05}, PEOPLE);
        ASSERT_TRUE(lan.joinAll());
        lan.run(500);
        lan.machines[0].session->startRound(11, 0, COMPUTERS);
        lan.run(5000);
        // The two worms of the machine that goes, and one that stays.
        std::vector<int> itsWorms;
        // Ends as the last slot steered by a person on a machine that stays. It shows that only
        // the right worms are taken out.
        int another = -1;
        const RoundStart& round = lan.machines[0].session->round();
        for (int slot = 0; slot < round.slotCount; ++slot) {
            if (round.slots[slot].kind != SlotKind::PERSON)
                continue;
            // Owners are machine numbers, so the index 2 is first turned into the number its
            // session was given.
            if (round.slots[slot].owner == lan.machines[2].session->localMachine())
                itsWorms.push_back(slot);
            else
                another = slot;
        }
        ASSERT_EQ(2u, itsWorms.size());
        if (vanishes) {
            lan.switchOff(2);
        } else {
            lan.machines[2].session->leave();
            lan.machines[2].playing = false;
        }
        // Long enough for the silence to be noticed and the round to go on. The check of 4000 ms
        // after goneAt, out of 13000 played, means a silent machine must be gone by about 9000,
        // which is 4 s after it was switched off.
        lan.run(8000);
        // Indexed by round and then by slot. The value is the tick at which the worm went, or -1
        // for a worm that did not go.
        const int64_t goneAt = lan.machines[0].goneAt[0][itsWorms[0]];
        // It cannot have gone much before the 5000 ms at which the machine went. The ticks taken
        // off allow for the host being a little behind the clock.
        ASSERT_GE(goneAt, 5000 / TICK_MS - 2 * MAX_INPUT_DELAY) << label;
        // Machine 2 is left out, being the one that went. The host is in the list too, since its
        // other worm must go at the same tick as the first.
        for (size_t m : {size_t(0), size_t(1), size_t(3)}) {
            const PlayingMachine& machine = lan.machines[m];
            EXPECT_EQ(goneAt, machine.goneAt[0][itsWorms[0]]) << label << ", machine " << m;
            EXPECT_EQ(goneAt, machine.goneAt[0][itsWorms[1]]) << label << ", machine " << m;
            EXPECT_EQ(-1, machine.goneAt[0][another]) << label << ", machine " << m;
            EXPECT_TRUE(machine.has(NetEvent::PEER_LEFT)) << label << ", machine " << m;
            EXPECT_FALSE(machine.has(NetEvent::DESYNC)) << label << ", machine " << m;
        }
        // The round went on well after it.
        const size_t played = lan.machines[0].hashes[0].size();
        EXPECT_GT(played, static_cast<size_t>(goneAt) + 4000 / TICK_MS) << label;
        for (size_t m : {size_t(1), size_t(3)}) {
            const std::vector<uint64_t>& mine = lan.machines[m].hashes[0];
            const size_t common = std::min(mine.size(), played);
            EXPECT_TRUE(std::equal(mine.begin(), mine.begin() + common, lan.machines[0].hashes[0].begin()))
                << label << ", machine " << m;
        }
    }
}

TEST(NetPlay, AMachineThatJoinsDuringARoundPlaysFromTheNext)
{
    Lan lan(9, LinkConditions{30, 10, 0.02, 0.05}, {2, 1, 1});
    ASSERT_TRUE(lan.joinAll());
    lan.run(500);
    lan.machines[0].session->startRound(3, 0, 1);
    lan.run(3000);
    PlayingMachine late;
    // The version must be the one the other machines carry, or the host would refuse it. The false
    // makes this a joiner, and 3 is the next free place on the network after 0 to 2.
    late.session = std::make_unique<NetSession>(NetConfig{"test-build", "late", 2}, lan.network.attach(3), false);
    lan.network.connect(3, 0);
    // From here the session is in lan.machines and `late` is empty. Adding to the vector may move
    // its elements, so no reference to a machine is held across this line.
    lan.machines.push_back(std::move(late));
    lan.run(3000);
    EXPECT_TRUE(lan.machines[3].has(NetEvent::JOINED));
    EXPECT_FALSE(lan.machines[3].has(NetEvent::ROUND_START));
    EXPECT_EQ(4u, lan.machines[1].session->lobby().machines.size());
    // The round went on for the others meanwhile.
    EXPECT_GE(lan.machines[1].hashes[0].size(), 5500u / TICK_MS);
    lan.machines[0].session->startRound(4, 1, 1);
    lan.run(5000);
    EXPECT_EQ(7, lan.machines[3].session->round().slotCount);   // 2 + 1 + 1 + 2 people and a computer
    // Its first round is the others' second.
    ASSERT_EQ(1u, lan.machines[3].hashes.size());
    // The newcomer's list starts with the round it was there for, so its entry 0 stands against
    // entry 1 of the others.
    const std::vector<uint64_t>& its = lan.machines[3].hashes[0];
    for (size_t m = 0; m < 3; ++m) {
        const std::vector<uint64_t>& theirs = lan.machines[m].hashes.at(1);
        const size_t common = std::min(its.size(), theirs.size());
        // Without this a newcomer that played only a few ticks would pass, as the comparison below
        // covers just the ticks both have.
        EXPECT_GE(common + MAX_INPUT_DELAY, 5000u / TICK_MS) << "machine " << m;
        EXPECT_TRUE(std::equal(its.begin(), its.begin() + common, theirs.begin())) << "machine " << m;
    }
}

TEST(NetPlay, JoinersHearWhenTheHostGoes)
{
    const struct {
        bool vanishes;
        const char* message;
    } cases[] = {{false, "The host has left the game."}, {true, "The connection to the host was lost."}};
    for (const auto& c : cases) {
        Lan lan(6, LinkConditions{30, 5, 0.0, 0.0}, {1, 1, 1});
        ASSERT_TRUE(lan.joinAll());
        lan.machines[0].session->startRound(1, 0, 0);
        lan.run(2000);
        if (c.vanishes) {
            lan.switchOff(0);
        } else {
            lan.machines[0].session->leave();
            lan.machines[0].playing = false;
        }
        // Has to outlast the time after which a silent host is given up, or the second case would
        // find no event.
        lan.run(3000);
        for (size_t m = 1; m < lan.machines.size(); ++m) {
            const PlayingMachine& machine = lan.machines[m];
            const auto gone = std::find_if(machine.events.begin(), machine.events.end(),
                                           [](const NetEvent& e) { return e.type == NetEvent::HOST_GONE; });
            // Stops here if the event never came, since the next line reads through the iterator.
            ASSERT_NE(machine.events.end(), gone) << c.message;
            EXPECT_EQ(c.message, gone->message);
            EXPECT_FALSE(machine.session->inRound());
        }
    }
}

} // namespace
} // namespace net

namespace net {
namespace {

// A command packet from `machine` for `slot`: `count` ticks from `first`.
std::vector<uint8_t> commandsPacket(uint32_t round, int slot, uint32_t first, int count, int8_t command)
{
    // Goes through the same encode as real packets, so the bytes are well formed and only their
    // contents are out of place. `count` is not checked here: it must fit the block's command
    // array, and the callers use 1, 4 and 10.
    Commands packet;
    packet.round = round;
    packet.blockCount = 1;
    packet.blocks[0].slot = static_cast<uint8_t>(slot);
    packet.blocks[0].firstTick = first;
    packet.blocks[0].count = static_cast<uint8_t>(count);
    std::fill(packet.blocks[0].commands, packet.blocks[0].commands + count, command);
    return encode(packet);
}

TEST(NetPlay, HostilePacketsAreDroppedAndLoggedAndNobodyStalls)
{
    // The name picks the packets in the chain of ifs below, where the final else takes whatever is
    // left. A new case therefore needs its own branch, or it would be run as the stranger.
    const struct {
        const char* name;
        const char* reason;   // in the log line
    } cases[] = {
        {"garbage", "not a packet of this game"},
        {"old ticks", "ticks long past"},
        {"a worm of another machine", "a worm the sender does not steer"},
        {"ticks far ahead", "ticks far ahead"},
        {"another command for a tick", "differs from the one already received"},
        {"a flood", "more packets than a game sends"},
        {"a message only the host sends", "a message only the host sends"},
        {"a stranger that never said hello", "commands before its hello"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        Lan lan(8, LinkConditions{20, 5, 0.0, 0.0}, PEOPLE);
        ASSERT_TRUE(lan.joinAll());
        lan.run(500);
        lan.machines[0].session->startRound(5, 0, COMPUTERS);
        // Plays for 15 s first, so that ticks 0 to 9 are long past when they are sent again.
        lan.run(15000);
        const NetSession& host = *lan.machines[0].session;
        // The packets carry the number of the running round, so that a wrong round is not what
        // gets them dropped.
        const uint32_t round = host.round().round;
        const int joiner = lan.machines[1].session->localMachine();
        int itsSlot = -1;
        int otherSlot = -1;
        // The conditional chooses which variable takes the slot. Machine 1 has one person and so
        // one slot; otherSlot ends as the last person's slot of some other machine.
        for (int slot = 0; slot < host.round().slotCount; ++slot)
            if (host.round().slots[slot].kind == SlotKind::PERSON)
                (host.round().slots[slot].owner == joiner ? itsSlot : otherSlot) = slot;
        const uint32_t now = lan.machines[0].nextTick;
        std::vector<std::vector<uint8_t>> packets;
        int from = 1;
        std::unique_ptr<Transport> stranger;
        const std::string name = c.name;
        if (name == "garbage") {
            // A fixed seed gives the same 50 packets, of 1 to 200 bytes, on each run.
            std::mt19937 random(1);
            for (int i = 0; i < 50; ++i) {
                std::vector<uint8_t> bytes(1 + random() % 200);
                for (uint8_t& b : bytes)
                    b = static_cast<uint8_t>(random());
                packets.push_back(bytes);
            }
        } else if (name == "old ticks") {
            packets.push_back(commandsPacket(round, itsSlot, 0, 10, RIGHT));
        } else if (name == "a worm of another machine") {
            packets.push_back(commandsPacket(round, otherSlot, now, 4, LEFT));
        } else if (name == "ticks far ahead") {
            packets.push_back(commandsPacket(round, itsSlot, now + 1000, 4, LEFT));
        } else if (name == "another command for a tick") {
            // Two opposite commands for a tick just played: they cannot both equal what was
            // received for it, so at least one must be caught.
            packets.push_back(commandsPacket(round, itsSlot, now - 5, 1, LEFT));
            packets.push_back(commandsPacket(round, itsSlot, now - 5, 1, RIGHT));
        } else if (name == "a flood") {
            // No block is filled in, so a single one would do no harm. It is sending 5000 at once
            // that must be noticed.
            Commands ping;
            ping.round = round;
            for (int i = 0; i < 5000; ++i)
                packets.push_back(encode(ping));
        } else if (name == "a message only the host sends") {
            packets.push_back(encode(host.round()));
        } else {
            // 77 is no machine's place on the network. The stranger connects but sends no hello,
            // and the 100 ms let the connection come about before its commands are sent.
            from = 77;
            stranger = lan.network.attach(from);
            lan.network.connect(from, 0);
            lan.run(100);
            packets.push_back(commandsPacket(round, itsSlot, now, 4, LEFT));
        }
        // Sent to the host under the place of a real joiner, except for the stranger. That joiner
        // goes on playing, so its own good packets arrive among these and must still count.
        for (const auto& bytes : packets)
            lan.network.inject(from, 0, Channel::UNRELIABLE, bytes);
        // Ticks played so far in the round, to measure the progress made during the next 3 s
        // alone.
        std::vector<size_t> before;
        for (const PlayingMachine& machine : lan.machines)
            before.push_back(machine.hashes[0].size());
        lan.run(3000);

        int logged = 0;
        // Adds one for each line that both begins as a dropped packet and gives the reason of this
        // case: a drop for another reason does not count.
        for (const std::string& line : log.at(Logger::WTF))
            logged += line.rfind("net: dropped", 0) == 0 && line.find(c.reason) != std::string::npos;
        EXPECT_GT(logged, 0) << c.name;
        for (size_t m = 0; m < lan.machines.size(); ++m) {
            const PlayingMachine& machine = lan.machines[m];
            EXPECT_FALSE(machine.has(NetEvent::DESYNC)) << c.name << ", machine " << m;
            // Time enough for 3000 / TICK_MS ticks has passed, and only four of them may be
            // missing.
            EXPECT_GE(machine.hashes[0].size(), before[m] + 3000 / TICK_MS - 4) << c.name << ", machine " << m;
            // The 25 is the 20 ms delay plus 5 ms jitter given to Lan above: one way and a round
            // trip, as in the first test. It has to change along with them.
            EXPECT_LE(machine.longestStall, 3u * 25 + 2 * TICK_MS) << c.name << ", machine " << m;
        }
        // 15000 ms before the packets and 3000 after make the 18000. What was sent must not have
        // set the machines apart either.
        expectSameRound(lan, 0, 18000 / TICK_MS, MAX_INPUT_DELAY, c.name);
    }
}

} // namespace
} // namespace net
