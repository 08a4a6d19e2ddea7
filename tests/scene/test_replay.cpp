// The replay file: what is written reads back whole, and every kind of
// damaged, foreign or impossible file is refused with a reason.
#include <gtest/gtest.h>

#include <functional>

#include "core/crc32.h"
#include "scene/replay.h"

namespace {

// Builds one fixed round that the tests encode and compare against. It is the same on each call,
// so a test can call it again for the expected values. Its 18-character build id fixes the field
// offsets below, and its two people and three computers are what the line-up and steering cases
// rely on.
Replay sample()
{
    Replay r;
    r.buildId = "1.0.0+0123456789ab";
    r.level = 2;
    r.seed = 0xDEADBEEFu;
    r.people = 2;
    r.computers = 3;
    r.fairStarts = true;
    r.skill = 2;
    for (int t = 0; t < 500; ++t) {
        // Slots from 2 up stay neutral: they belong to computers, and a file that steers one is
        // refused.
        TickCommands c{};
        // Worm 0 goes through -1, 0 and 1, holding each for 37 ticks.
        c[0] = SteeringCommand::fromInput((t / 37) % 3 - 1);
        // Worm 1 holds one key for 5 ticks in 50 and the other for 9 in 70. Together with worm 0
        // the commands change at 44 ticks, so the 500 ticks make 45 runs.
        c[1] = SteeringCommand::keys(t % 50 < 5, t % 70 > 60);
        r.ticks.push_back(Replay::pack(c));
    }
    r.finalHash = 0x0123456789ABCDEFull;
    return r;
}

// The bytes with a field changed and the check made right again, so that
// the field's own test is what refuses it.
std::string resealed(std::string bytes, const std::function<void(std::string&)>& change)
{
    // The old check is the last four bytes. It goes first, so a change sees only the body, and
    // bytes it appends or erases are covered by the new check.
    bytes.resize(bytes.size() - 4);
    change(bytes);
    const uint32_t crc = crc32(bytes.data(), bytes.size());
    // Lowest byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((crc >> (8 * i)) & 0xFFu));
    return bytes;
}

// Offsets of the fields after the 18-byte build id.
constexpr size_t HEADER = 8 + 2 + 2 + 18;
// The gap between LEVEL at 30 and PEOPLE at 35 is the four-byte seed.
constexpr size_t LEVEL = HEADER, PEOPLE = HEADER + 5, COMPUTERS = HEADER + 6, RULES = HEADER + 7;
// Tick and run counts take four bytes each, so the first run starts at byte 47. These offsets hold
// only while the build id has 18 characters.
constexpr size_t SKILL = HEADER + 8, TICKS = HEADER + 9, RUNS = HEADER + 13, FIRST_RUN = HEADER + 17;

} // namespace

TEST(Replay, WhatIsWrittenReadsBackWholeAndSmall)
{
    const Replay r = sample();
    const std::string bytes = encodeReplay(r);
    // Runs of held keys: far smaller than a byte a tick.
    EXPECT_LT(bytes.size(), r.ticks.size());
    Replay back;
    std::string error;
    ASSERT_TRUE(decodeReplay(bytes, back, error)) << error;
    EXPECT_EQ(back.buildId, r.buildId);
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.people, r.people);
    EXPECT_EQ(back.computers, r.computers);
    EXPECT_EQ(back.fairStarts, r.fairStarts);
    EXPECT_EQ(back.skill, r.skill);
    EXPECT_EQ(back.ticks, r.ticks);
    EXPECT_EQ(back.finalHash, r.finalHash);
    // Goes through commandsAt as well as the raw numbers, so unpacking a stored tick and packing
    // it again must lose nothing.
    for (size_t t = 0; t < r.ticks.size(); ++t)
        ASSERT_EQ(Replay::pack(back.commandsAt(t)), r.ticks[t]) << t;
}

TEST(Replay, CommandsPackThreeBitsAWorm)
{
    TickCommands c{};
    c[0] = SteeringCommand::left();
    c[3] = SteeringCommand::right();
    c[5] = SteeringCommand::gone();
    c[7] = SteeringCommand::keys(true, true);
    const uint32_t packed = Replay::pack(c);
    // Worm i sits at bit 3 * i: worm 3 at bit 9, worm 5 at 15, worm 7 at 21. Both keys held is 3,
    // left and right together, and gone has the third bit to itself.
    EXPECT_EQ(packed, 0x1u | (0x2u << 9) | (0x4u << 15) | (0x3u << 21));
    EXPECT_EQ(Replay::unpack(packed), c);
}

TEST(Replay, DamagedForeignAndImpossibleFilesAreRefused)
{
    const std::string good = encodeReplay(sample());
    struct Case {
        const char* name;
        std::string bytes;
        const char* says; // a piece of the reason
    };
    std::string flipped = good;
    // Exclusive-or changes exactly one bit whatever the byte was, so the copy is sure to differ.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x10);
    // The resealed cases pass the check and so reach the field tests. Seven computers with two
    // people make nine worms. 0x40 in the first run is bit 6, the left command of worm 2, which is
    // the first computer. Raising the tick count makes it 501 while the runs still add up to 500.
    const Case cases[] = {
        {"empty", "", "not an Orbivex replay"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n....", 12), "not an Orbivex replay"},
        {"cut after the magic", good.substr(0, 9), "cut short"},
        {"cut in the middle", good.substr(0, good.size() / 2), "damaged"},
        {"a bit flipped", flipped, "damaged"},
        {"an older format", resealed(good, [](std::string& b) { b[8] = 1; }), "format 1"},
        {"a newer format", resealed(good, [](std::string& b) { b[8] = 5; }), "format 5"},
        {"no such level", resealed(good, [](std::string& b) { b[LEVEL] = 4; }), "level 4"},
        {"nobody plays", resealed(good, [](std::string& b) { b[PEOPLE] = 0; }), "line-up"},
        {"nine worms", resealed(good, [](std::string& b) { b[COMPUTERS] = 7; }), "line-up"},
        {"unknown rules", resealed(good, [](std::string& b) { b[RULES] = 2; }), "rules (2)"},
        {"unknown skill", resealed(good, [](std::string& b) { b[SKILL] = 3; }), "skill (3)"},
        {"a computer steered", resealed(good, [](std::string& b) { b[FIRST_RUN] = 0x40; }), "no person steers"},
        {"more ticks than runs give",
         resealed(good, [](std::string& b) { b[TICKS] = static_cast<char>(b[TICKS] + 1); }), "do not add up"},
        {"a run of zero ticks", resealed(good, [](std::string& b) { b[FIRST_RUN + 4] = 0; }), "do not add up"},
        {"runs past the end", resealed(good, [](std::string& b) { b[RUNS] = static_cast<char>(b[RUNS] + 1); }),
         "do not add up"},
        {"four days long",
         resealed(good, [](std::string& b) { b[TICKS + 3] = 0x7F; }), "longer than any round"},
        {"bytes after the end", resealed(good, [](std::string& b) { b.insert(b.size(), "xx"); }), "after its end"},
        {"an unreadable build id", resealed(good, [](std::string& b) { b[12] = '\n'; }), "not readable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay r;
        // Fresh for each case, so a reason left by the one before cannot match.
        std::string error;
        EXPECT_FALSE(decodeReplay(c.bytes, r, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Files of the formats before the match rules (2) and before the computers'
// skill (3) load as what they were: classic rounds against normal computers.
TEST(Replay, OlderFormatsStillLoad)
{
    const std::string good = encodeReplay(sample());
    const std::string format3 = resealed(good, [](std::string& b) {
        b[8] = 3;
        b.erase(SKILL, 1);
    });
    const std::string format2 = resealed(good, [](std::string& b) {
        b[8] = 2;
        // Format 2 has neither the rules nor the skill byte; they are neighbours, so one erase
        // takes both.
        b.erase(RULES, 2);
    });
    struct Case {
        const char* name;
        // A reference is enough: both strings outlive the loop.
        const std::string& bytes;
        bool fairStarts;
    };
    for (const Case& c : {Case{"format 3", format3, true}, Case{"format 2", format2, false}}) {
        SCOPED_TRACE(c.name);
        Replay back;
        std::string error;
        ASSERT_TRUE(decodeReplay(c.bytes, back, error)) << error;
        EXPECT_EQ(back.fairStarts, c.fairStarts);
        // The sample's skill is 2, so a 1 here can only come from the default for older files.
        EXPECT_EQ(back.skill, 1);
        EXPECT_EQ(back.people, 2);
        EXPECT_EQ(back.computers, 3);
        EXPECT_EQ(back.ticks, sample().ticks);
        EXPECT_EQ(back.finalHash, sample().finalHash);
    }
}
