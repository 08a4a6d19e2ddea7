// The bytes that travel between machines in a network game: one message per
// packet, each checked in full before anything reads it.
//
// Every packet starts with the two bytes "OX" and a type byte; integers are
// little-endian; a string is a length byte and that many printable ASCII
// bytes (no '<', '>' or '&': names end up in log.htm and on screen).
// HELLO and REFUSAL keep their layout in every build, so that two different
// builds can still tell each other which versions they are.
//
// decode() treats every byte as hostile: a packet that is too short or too
// long, of an unknown type, with a count, slot, command or string out of
// range, or with bytes left over, gives an error value, never a crash.
// What decode() cannot know (whether a tick is near the current one, whether
// the sender owns a slot) is checked by Lockstep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace net {

constexpr int MAX_WORMS = 8;
constexpr int MAX_MACHINES = 8;
constexpr int MAX_PEOPLE_PER_MACHINE = 4;
constexpr size_t MAX_NAME_LENGTH = 32;
constexpr size_t MAX_BUILD_ID_LENGTH = 64;
// A command block carries at most this many ticks (1.6 s of play).
constexpr int MAX_BLOCK_TICKS = 64;
// Ticks stay below 2^31: a round of that length lasts 1.7 years.
constexpr uint32_t MAX_TICK = 0x7fffffffu;
constexpr size_t MAX_PACKET_SIZE = 1024;

// One worm's steering for one tick: the turn keys held, as the round's own
// command bits, so that both keys held slows a worm over the network as it
// does at home. GONE never travels: it marks the worms of a machine that
// left, from the tick the host decided on.
enum Command : int8_t { NONE = 0, LEFT = 1, RIGHT = 2, BOTH = 3, GONE = 4 };

enum class MessageType : uint8_t {
    HELLO = 1,
    WELCOME = 2,
    REFUSAL = 3,
    LOBBY = 4,
    ROUND_START = 5,
    COMMANDS = 6,
    HASH_REPORT = 7,
    DESYNC = 8,
    MACHINE_LEFT = 9,
    LEAVE = 10,
    DISCOVERY_QUERY = 11,
    DISCOVERY_ANSWER = 12,
};

// A joining machine introduces itself.
struct Hello {
    std::string buildId;
    std::string machineName;
    uint8_t people = 1;
};

// The host accepts a machine and gives it its number (the host is 0).
struct Welcome {
    uint8_t machine = 0;
};

enum class RefusalReason : uint8_t { OTHER_VERSION = 1, GAME_FULL = 2 };

struct Refusal {
    RefusalReason reason = RefusalReason::OTHER_VERSION;
    std::string hostBuildId;
};

struct LobbyMachine {
    uint8_t machine = 0;
    std::string name;
    uint8_t people = 1;
};

// Who is in the game, sent by the host whenever that changes.
struct Lobby {
    std::vector<LobbyMachine> machines;
};

enum class SlotKind : uint8_t { PERSON = 0, COMPUTER = 1 };

// One worm of a round: which machine steers it (a computer worm runs on
// every machine alike; its owner is the host), which of that machine's
// people, and its colour.
struct WormSlot {
    uint8_t owner = 0;
    SlotKind kind = SlotKind::PERSON;
    uint8_t person = 0;
    uint8_t colour = 0;
};

// Starts a round (the first and every next one): every machine builds the
// same round from it. Rounds are numbered so that late packets of the
// previous round are told apart.
struct RoundStart {
    uint32_t round = 0;
    uint32_t seed = 0;
    uint8_t level = 0;
    uint8_t inputDelay = 2;
    uint8_t skill = 1; // of the computers: 0 easy, 1 normal, 2 hard
    uint8_t slotCount = 0;
    WormSlot slots[MAX_WORMS];
};

// The commands of one worm for `count` ticks from `firstTick`.
struct CommandBlock {
    uint8_t slot = 0;
    uint32_t firstTick = 0;
    uint8_t count = 0;
    int8_t commands[MAX_BLOCK_TICKS] = {};
};

// Sent unreliably, every tick, to each machine: every tick the receiver has
// not acknowledged, so that one lost packet costs nothing. `ack` is the
// last tick up to which the sender holds every command the receiver sends
// it. The times measure the round trip: `echoMs` is the last `sentMs` heard
// from the receiver, `echoHeldMs` how long ago it was heard.
struct Commands {
    uint32_t round = 0;
    uint32_t ack = 0;
    uint32_t sentMs = 0;
    uint32_t echoMs = 0;
    uint16_t echoHeldMs = 0;
    uint8_t inputDelay = 2;
    uint8_t blockCount = 0;
    CommandBlock blocks[MAX_WORMS];
};

// The state hash of a machine after a tick (one report a second).
struct HashReport {
    uint32_t round = 0;
    uint32_t tick = 0;
    uint64_t hash = 0;
};

// Two machines' hashes of one tick differ: every machine ends the round.
struct Desync {
    uint32_t round = 0;
    uint32_t tick = 0;
    uint8_t machine = 0;
    uint64_t hash = 0;
    uint8_t otherMachine = 0;
    uint64_t otherHash = 0;
};

// A machine left or dropped: its worms get GONE from `fromTick` on.
struct MachineLeft {
    uint32_t round = 0;
    uint8_t machine = 0;
    uint32_t fromTick = 0;
};

// The sender leaves the game (from the host: the game is over for all).
struct Leave {
};

// LAN discovery, on its own port. A query is as long as the longest
// answer (zeros), so that a forged sender address cannot turn a host into
// an amplifier of traffic towards someone else.
constexpr size_t DISCOVERY_QUERY_PADDING = 104;
struct DiscoveryQuery {
};

struct DiscoveryAnswer {
    std::string name;
    uint8_t people = 1;
    std::string buildId;
    uint16_t port = 0;
};

using Message = std::variant<Hello, Welcome, Refusal, Lobby, RoundStart, Commands, HashReport, Desync, MachineLeft,
                             Leave, DiscoveryQuery, DiscoveryAnswer>;

enum class DecodeError {
    NONE,
    TOO_SHORT,
    TOO_LONG,
    BAD_MAGIC,
    UNKNOWN_TYPE,
    TRUNCATED,
    TRAILING_BYTES,
    BAD_STRING,
    BAD_COUNT,
    BAD_SLOT,
    BAD_TICK,
    BAD_COMMAND,
    BAD_VALUE,
};

const char* describe(DecodeError error);

struct Decoded {
    DecodeError error = DecodeError::NONE;
    Message message;
    bool ok() const { return error == DecodeError::NONE; }
};

Decoded decode(const uint8_t* data, size_t size);

// Replaces `out` with the packet of the message. A message that breaks the
// limits above (a string too long, a count out of range) is a programming
// error: encode() throws std::invalid_argument rather than send what the
// other side would refuse.
void encode(const Message& message, std::vector<uint8_t>& out);
std::vector<uint8_t> encode(const Message& message);

// A name fit to send: characters decode() refuses become '?', cut to
// MAX_NAME_LENGTH; an empty name becomes "?".
std::string sanitizeName(const std::string& name);

} // namespace net
