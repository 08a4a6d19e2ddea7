/*
 * Checks the packet format from both ends: what encode writes, decode must read back, and damaged
 * bytes must yield the error that fits the damage. The sample builders supply valid messages; the
 * round-trip test uses them whole, while the error test mostly breaks one thing in such a packet.
 * Offsets in the error cases are worked out from the samples, so changing a sample or the field
 * layout can shift what a case hits. The last test covers the sending side, where encode throws
 * instead of producing a packet.
 */
#include "net/wire.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace net {
namespace {

// The tests rely on these values: the error cases need slot 6 with 7 commands in the first block,
// and the round-trip test reads single commands at fixed indexes.
Commands sampleCommands()
{
    Commands m;
    m.round = 3;
    m.ack = 118;
    m.sentMs = 40000;
    m.echoMs = 39990;
    m.echoHeldMs = 7;
    m.inputDelay = 5;
    m.blockCount = 2;
    m.blocks[0].slot = 6;
    m.blocks[0].firstTick = 118;
    m.blocks[0].count = 7;   // not a multiple of four: a part-used last byte
    const int8_t pattern[] = {LEFT, NONE, RIGHT, BOTH, LEFT, LEFT, NONE};
    std::copy(std::begin(pattern), std::end(pattern), m.blocks[0].commands);
    m.blocks[1].slot = 1;
    m.blocks[1].firstTick = 120;
    m.blocks[1].count = MAX_BLOCK_TICKS;
    // Cycles through the values 0 to 3, so each two-bit pattern gets packed; index 62 holds 62 % 4
    // = 2, which the round-trip test reads back as RIGHT.
    for (int i = 0; i < MAX_BLOCK_TICKS; ++i)
        m.blocks[1].commands[i] = static_cast<int8_t>(i % 4);
    return m;
}

RoundStart sampleRound()
{
    RoundStart m;
    m.round = 2;
    m.seed = 0xdeadbeef;
    m.level = 3;
    m.inputDelay = 4;
    m.skill = 2;
    m.slotCount = MAX_WORMS;
    // Colours are 7 - i and so differ: slot 0 has 7, slot 1 has 6. The case of two equal colours
    // overwrites slot 0's colour with 6 and needs slot 1 to hold it already.
    for (int i = 0; i < MAX_WORMS; ++i)
        m.slots[i] = WormSlot{static_cast<uint8_t>(i / 2), i >= 6 ? SlotKind::COMPUTER : SlotKind::PERSON,
                              static_cast<uint8_t>(i % 2), static_cast<uint8_t>(7 - i)};
    return m;
}

std::vector<Message> everyMessage()
{
    Lobby lobby;
    lobby.machines = {{0, "host box", 2}, {3, "laptop", 1}, {7, "x", 4}};
    return {Hello{"1.0.0-4a68ad2", "kitchen", 3},
            Welcome{5},
            Refusal{RefusalReason::OTHER_VERSION, "1.0.1-abc"},
            lobby,
            sampleRound(),
            sampleCommands(),
            HashReport{2, 400, 0x0123456789abcdefull},
            Desync{2, 440, 3, 1, 0, 0xffffffffffffffffull},
            MachineLeft{2, 4, 1234},
            Leave{},
            DiscoveryQuery{},
            DiscoveryAnswer{"den", 5, "1.0.0", 27960}};
}

TEST(Wire, EveryMessageComesBackAsItWasSent)
{
    for (const Message& message : everyMessage()) {
        const std::vector<uint8_t> bytes = encode(message);
        const Decoded decoded = decode(bytes.data(), bytes.size());
        // ASSERT ends the test here, so the comparisons below run only on a message that was
        // decoded. The type number on the wire is the variant index plus one.
        ASSERT_TRUE(decoded.ok()) << "type " << message.index() + 1 << ": " << describe(decoded.error);
        ASSERT_EQ(message.index(), decoded.message.index());
        // One encoding per content: the decoded message encodes to the same bytes.
        EXPECT_EQ(bytes, encode(decoded.message)) << "type " << message.index() + 1;
    }
    // Equal bytes would not reveal a field that both directions drop, so some values are also
    // checked directly.
    const std::vector<uint8_t> bytes = encode(sampleCommands());
    const Commands back = std::get<Commands>(decode(bytes.data(), bytes.size()).message);
    EXPECT_EQ(118u, back.blocks[0].firstTick);
    // Both keys held travels as such: it slows the worm on every machine.
    EXPECT_EQ(BOTH, back.blocks[0].commands[3]);
    EXPECT_EQ(RIGHT, back.blocks[1].commands[62]);
    EXPECT_EQ(39990u, back.echoMs);
    const std::vector<uint8_t> round = encode(sampleRound());
    EXPECT_EQ(2, std::get<RoundStart>(decode(round.data(), round.size()).message).skill);
}

// Bytes of a message with one byte changed at `at` (counted from the start).
std::vector<uint8_t> withByte(const Message& message, size_t at, uint8_t value)
{
    std::vector<uint8_t> bytes = encode(message);
    // at() throws for an offset past the end, so a wrong offset fails the test instead of writing
    // outside the buffer.
    bytes.at(at) = value;
    return bytes;
}

TEST(Wire, HostileBytesGiveAnErrorNotAMessage)
{
    const std::vector<uint8_t> commands = encode(sampleCommands());
    const std::vector<uint8_t> cut(commands.begin(), commands.end() - 1);
    std::vector<uint8_t> longer = commands;
    longer.push_back(0);
    std::vector<uint8_t> huge = commands;
    // The zeros added here are also left-over bytes, yet TOO_LONG is expected: the size check has
    // to come first.
    huge.resize(MAX_PACKET_SIZE + 1);
    // Offsets in a COMMANDS packet: header 3, fixed fields 20, then blocks of
    // slot 1, first tick 4, count 1, commands.
    const size_t block0 = 3 + 20;
    // Block 0 has 6 bytes before its commands, and 7 commands at four to a byte fill 2 more, so
    // block1 = 23 + 6 + 2 = 31.
    const size_t block1 = block0 + 6 + 2;
    std::vector<uint8_t> tickOverflow = commands;
    // With all four bytes 0xff the first tick is the largest 32-bit value in either byte order,
    // and the block's 7 ticks run past it.
    for (size_t i = block0 + 1; i < block0 + 5; ++i)
        tickOverflow[i] = 0xff;
    // A string is a length byte and its characters: in the Hello cases the build id starts at 3,
    // the name's length is at 6, its first letter at 7 and the people count at 9. The 0xc0 case
    // sets the top two bits of block 0's second command byte, where an eighth command would sit.
    // The port case clears the first of two bytes, the low one, turning port 1 into 0.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        DecodeError error;
    } cases[] = {
        {"empty", {}, DecodeError::TOO_SHORT},
        {"two bytes", {'O', 'X'}, DecodeError::TOO_SHORT},
        {"longer than a packet", huge, DecodeError::TOO_LONG},
        {"another magic", {'O', 'Y', 6}, DecodeError::BAD_MAGIC},
        {"type 0", {'O', 'X', 0}, DecodeError::UNKNOWN_TYPE},
        {"type 200", {'O', 'X', 200, 1, 2}, DecodeError::UNKNOWN_TYPE},
        {"commands cut short", cut, DecodeError::TRUNCATED},
        {"a byte left over", longer, DecodeError::TRAILING_BYTES},
        {"nine blocks", withByte(sampleCommands(), 22, 9), DecodeError::BAD_COUNT},
        {"slot 8", withByte(sampleCommands(), block0, 8), DecodeError::BAD_SLOT},
        {"one slot twice", withByte(sampleCommands(), block1, 6), DecodeError::BAD_SLOT},
        {"block of 0 ticks", withByte(sampleCommands(), block0 + 5, 0), DecodeError::BAD_COUNT},
        {"block of 65 ticks", withByte(sampleCommands(), block0 + 5, 65), DecodeError::BAD_COUNT},
        {"ticks past the last", tickOverflow, DecodeError::BAD_TICK},
        {"bits set past the block", withByte(sampleCommands(), block0 + 7, 0xc0), DecodeError::BAD_COMMAND},
        {"input delay 0", withByte(sampleCommands(), 21, 0), DecodeError::BAD_VALUE},
        {"hello of 5 people", withByte(Hello{"v1", "pc", 1}, 3 + 3 + 3, 5), DecodeError::BAD_COUNT},
        {"name with '<'", withByte(Hello{"v1", "pc", 1}, 3 + 3 + 1, '<'), DecodeError::BAD_STRING},
        {"name with a newline", withByte(Hello{"v1", "pc", 1}, 3 + 3 + 1, '\n'), DecodeError::BAD_STRING},
        {"empty build id", withByte(Hello{"v1", "pc", 1}, 3, 0), DecodeError::BAD_STRING},
        {"name longer than the packet", withByte(Hello{"v1", "pc", 1}, 3 + 3, 30), DecodeError::TRUNCATED},
        {"welcome as machine 0", withByte(Welcome{1}, 3, 0), DecodeError::BAD_VALUE},
        {"refusal reason 9", withByte(Refusal{RefusalReason::GAME_FULL, "v"}, 3, 9), DecodeError::BAD_VALUE},
        {"round of 9 worms", withByte(sampleRound(), 3 + 11, 9), DecodeError::BAD_COUNT},
        {"skill 3", withByte(sampleRound(), 3 + 10, 3), DecodeError::BAD_VALUE},
        {"worm of machine 8", withByte(sampleRound(), 3 + 12, 8), DecodeError::BAD_VALUE},
        {"two worms of one colour", withByte(sampleRound(), 3 + 12 + 3, 6), DecodeError::BAD_VALUE},
        {"the host leaving as a machine", withByte(MachineLeft{1, 2, 3}, 3 + 4, 0), DecodeError::BAD_VALUE},
        {"discovery answer for port 0", withByte(DiscoveryAnswer{"a", 1, "v", 1}, 3 + 2 + 1 + 2, 0),
         DecodeError::BAD_VALUE},
    };
    // An empty vector may pass a null pointer with size 0, so decode has to check the size before
    // it reads.
    for (const auto& c : cases) {
        const Decoded decoded = decode(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.error, decoded.error) << c.name << ": " << describe(decoded.error);
    }
}

TEST(Wire, RefusesToSendWhatTheOtherSideWouldRefuse)
{
    EXPECT_THROW(encode(Hello{std::string(65, 'v'), "pc", 1}), std::invalid_argument);
    EXPECT_THROW(encode(Hello{"v1", "a<b", 1}), std::invalid_argument);
    Commands gone = sampleCommands();
    gone.blocks[0].commands[0] = GONE;
    EXPECT_THROW(encode(gone), std::invalid_argument);
    // Replacement goes byte by byte: the two bytes of the accented letter and the '<' give three
    // question marks.
    EXPECT_EQ("caf???", sanitizeName("caf\xc3\xa9<"));
    EXPECT_EQ(MAX_NAME_LENGTH, sanitizeName(std::string(40, 'a')).size());
    EXPECT_EQ("?", sanitizeName(""));
}

} // namespace
} // namespace net
