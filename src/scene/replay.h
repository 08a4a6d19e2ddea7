// A recorded round: what it takes to play it again exactly (the build that
// played it, the level, the seed, the line-up and every tick's commands) and
// the state hash it ended with. Rounds are deterministic, so a replay is a
// few hundred bytes whatever its length.
//
// The file is little-endian binary: the magic "ORBVXRPL", a format version,
// the build id, level, seed, people and computers, whether the worms had
// fair starts (the match rules; from format 3), the computers' skill (from
// format 4), the tick count, the
// commands as runs of equal ticks (three bits a worm: left, right, gone), the final
// hash and a CRC-32 of all that. decodeReplay trusts none of it: every
// field is checked and a damaged or foreign file gets an error saying what
// is wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/steeringcommand.h"

struct Replay {
    static constexpr int FORMAT_VERSION = 4;
    // The oldest format still read: 2 had no fair starts, 3 no skill.
    static constexpr int OLDEST_FORMAT = 2;
    // Four hours of play: longer is not a replay of ours.
    static constexpr uint32_t MAX_TICKS = 4u * 60u * 60u * 40u;
    static constexpr size_t MAX_BUILD_ID = 200;
    // The file name ending of a replay.
    static constexpr const char* EXTENSION = ".orbivex-replay";

    std::string buildId;
    int level = 0;
    uint32_t seed = 0;
    int people = 1;    // worms 0 .. people-1, steered by the commands
    int computers = 0; // the worms after them, steered by their pilots
    bool fairStarts = false; // the worms were placed by the match rules' fair starts
    int skill = 1;           // the computers': 0 easy, 1 normal (every round before format 4), 2 hard
    // Three bits a worm: worm i in bits 3i (left), 3i+1 (right), 3i+2 (gone).
    std::vector<uint32_t> ticks;
    uint64_t finalHash = 0;

    static uint32_t pack(const TickCommands& commands);
    static TickCommands unpack(uint32_t packed);
    TickCommands commandsAt(size_t tick) const { return unpack(ticks[tick]); }
};

std::string encodeReplay(const Replay& replay);
// False with a sentence in `error` (for a person, without the file's name)
// when the bytes are not a whole, sound replay; `replay` is then unspecified.
bool decodeReplay(const std::string& bytes, Replay& replay, std::string& error);
