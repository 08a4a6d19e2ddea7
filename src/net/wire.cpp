/*
 * Turns messages into packets and back: two magic bytes, a type byte, then the fields with the low
 * byte first. encode() writes the header and lets the variant pick a writeMessage() overload;
 * decode() checks size and header, picks the matching read function and requires the body to be
 * used up exactly. The two sides treat bad content differently: writers throw
 * std::invalid_argument, readers record a DecodeError and carry on with zeros. Field order exists
 * twice, in a writer and in its reader, so a change to one needs the same change in the other.
 */
#include "net/wire.h"

#include <stdexcept>

namespace net {

namespace {

constexpr uint8_t MAGIC0 = 'O';
constexpr uint8_t MAGIC1 = 'X';
constexpr size_t HEADER_SIZE = 3;
// Readers accept an input delay of 1 to 40 ticks; the writers pass the value on unchecked, so one
// outside that range is refused at the receiving end.
constexpr uint8_t MAX_INPUT_DELAY = 40;

// Printable ASCII without the three markup characters. The parameter is unsigned so that bytes
// from 0x80 up, negative where char is signed, compare as large numbers and are refused.
bool nameCharacter(uint8_t c)
{
    return c >= 0x20 && c <= 0x7e && c != '<' && c != '>' && c != '&';
}

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    // Port 27960 is 0x6D38 and goes out as 0x38, 0x6D, whatever the byte order of the machine.
    void u16(uint16_t v)
    {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void u64(uint64_t v)
    {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    // Both checks come before the first byte is written. The length takes one byte, so maxLength
    // must not exceed 255. An empty string is written as length 0, which the read functions below
    // refuse as BAD_STRING.
    void string(const std::string& s, size_t maxLength)
    {
        if (s.size() > maxLength)
            throw std::invalid_argument("net: string too long to send: " + s);
        for (char c : s)
            if (!nameCharacter(static_cast<uint8_t>(c)))
                throw std::invalid_argument("net: character not allowed in " + s);
        u8(static_cast<uint8_t>(s.size()));
        out_.insert(out_.end(), s.begin(), s.end());
    }

private:
    std::vector<uint8_t>& out_;
};

// Reads until the first failure, then reads zeros and remembers the error.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t u8()
    {
        if (position_ >= size_) {
            fail(DecodeError::TRUNCATED);
            return 0;
        }
        return data_[position_++];
    }
    uint16_t u16()
    {
        // Read in a statement of its own: within one expression the compiler may evaluate the two
        // u8() calls in either order and swap the bytes.
        const uint16_t low = u8();
        return static_cast<uint16_t>(low | (u8() << 8));
    }
    uint32_t u32()
    {
        const uint32_t low = u16();
        // The cast comes before the shift because a uint16_t is promoted to int, where a value of
        // 0x8000 or more shifted by 16 would not fit.
        return low | (static_cast<uint32_t>(u16()) << 16);
    }
    uint64_t u64()
    {
        const uint64_t low = u32();
        return low | (static_cast<uint64_t>(u32()) << 32);
    }
    std::string string(size_t maxLength, bool mayBeEmpty)
    {
        const size_t length = u8();
        if (length > maxLength || (length == 0 && !mayBeEmpty)) {
            fail(DecodeError::BAD_STRING);
            return {};
        }
        // Compares with what is left instead of adding to position_; position_ never passes size_,
        // so the subtraction cannot wrap.
        if (size_ - position_ < length) {
            fail(DecodeError::TRUNCATED);
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data_ + position_), length);
        position_ += length;
        for (char c : s)
            if (!nameCharacter(static_cast<uint8_t>(c)))
                fail(DecodeError::BAD_STRING);
        return s;
    }
    // Checks a condition on what was read; the first failure is kept.
    void check(bool condition, DecodeError error)
    {
        if (!condition)
            fail(error);
    }
    // Keeps the first error and jumps to the end of the data. Later reads then return 0 and fail
    // again without effect, so a read function needs no test after each field, only in its loops.
    void fail(DecodeError error)
    {
        if (error_ == DecodeError::NONE)
            error_ = error;
        position_ = size_;
    }
    // Bytes left over are an error too, so a packet cannot carry extra data behind a valid
    // message. An earlier error takes precedence.
    DecodeError finish()
    {
        if (error_ == DecodeError::NONE && position_ != size_)
            error_ = DecodeError::TRAILING_BYTES;
        return error_;
    }
    bool failed() const { return error_ != DecodeError::NONE; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    DecodeError error_ = DecodeError::NONE;
};

// Commands travel two bits each: none, left, right, both.
uint8_t commandBits(int8_t command)
{
    // The value goes out as it is, so NONE to BOTH must fit in two bits. GONE is refused here; a
    // departure travels as MachineLeft.
    if (command < NONE || command > BOTH)
        throw std::invalid_argument("net: only the turn keys travel");
    return static_cast<uint8_t>(command);
}

void writeMessage(Writer& w, const Hello& m)
{
    w.string(m.buildId, MAX_BUILD_ID_LENGTH);
    w.string(m.machineName, MAX_NAME_LENGTH);
    w.u8(m.people);
}

void writeMessage(Writer& w, const Welcome& m) { w.u8(m.machine); }

void writeMessage(Writer& w, const Refusal& m)
{
    w.u8(static_cast<uint8_t>(m.reason));
    w.string(m.hostBuildId, MAX_BUILD_ID_LENGTH);
}

void writeMessage(Writer& w, const Lobby& m)
{
    if (m.machines.empty() || m.machines.size() > MAX_MACHINES)
        throw std::invalid_argument("net: a lobby holds 1 to 8 machines");
    w.u8(static_cast<uint8_t>(m.machines.size()));
    for (const LobbyMachine& machine : m.machines) {
        w.u8(machine.machine);
        w.string(machine.name, MAX_NAME_LENGTH);
        w.u8(machine.people);
    }
}

void writeMessage(Writer& w, const RoundStart& m)
{
    if (m.slotCount < 1 || m.slotCount > MAX_WORMS)
        throw std::invalid_argument("net: a round holds 1 to 8 worms");
    w.u32(m.round);
    w.u32(m.seed);
    w.u8(m.level);
    w.u8(m.inputDelay);
    w.u8(m.skill);
    w.u8(m.slotCount);
    for (int i = 0; i < m.slotCount; ++i) {
        w.u8(m.slots[i].owner);
        w.u8(static_cast<uint8_t>(m.slots[i].kind));
        w.u8(m.slots[i].person);
        w.u8(m.slots[i].colour);
    }
}

// A packet with no blocks is valid and still carries the acknowledgement and the timing fields. At
// the most, eight blocks of 64 ticks take 3 header bytes + 20 fixed + 8 * (6 + 16) = 199 bytes.
void writeMessage(Writer& w, const Commands& m)
{
    if (m.blockCount > MAX_WORMS)
        throw std::invalid_argument("net: too many command blocks");
    w.u32(m.round);
    w.u32(m.ack);
    w.u32(m.sentMs);
    w.u32(m.echoMs);
    w.u16(m.echoHeldMs);
    w.u8(m.inputDelay);
    w.u8(m.blockCount);
    for (int b = 0; b < m.blockCount; ++b) {
        const CommandBlock& block = m.blocks[b];
        if (block.count < 1 || block.count > MAX_BLOCK_TICKS)
            throw std::invalid_argument("net: a command block holds 1 to 64 ticks");
        w.u8(block.slot);
        w.u32(block.firstTick);
        w.u8(block.count);
        uint8_t packed = 0;
        for (int i = 0; i < block.count; ++i) {
            // Four commands share a byte, the earliest in the lowest bits. Commands 1, 2, 3, 0, 1
            // give 1 + 8 + 48 = 0x39 for the first four, then 0x01 for the fifth.
            packed = static_cast<uint8_t>(packed | (commandBits(block.commands[i]) << (2 * (i % 4))));
            if (i % 4 == 3 || i == block.count - 1) {
                w.u8(packed);
                packed = 0;
            }
        }
    }
}

void writeMessage(Writer& w, const HashReport& m)
{
    w.u32(m.round);
    w.u32(m.tick);
    w.u64(m.hash);
}

void writeMessage(Writer& w, const Desync& m)
{
    w.u32(m.round);
    w.u32(m.tick);
    w.u8(m.machine);
    w.u64(m.hash);
    w.u8(m.otherMachine);
    w.u64(m.otherHash);
}

void writeMessage(Writer& w, const MachineLeft& m)
{
    w.u32(m.round);
    w.u8(m.machine);
    w.u32(m.fromTick);
}

void writeMessage(Writer&, const Leave&) {}
void writeMessage(Writer& w, const DiscoveryQuery&)
{
    // decode() requires exactly this many bytes and that they are zero, so both ends must agree on
    // the constant.
    for (size_t i = 0; i < DISCOVERY_QUERY_PADDING; ++i)
        w.u8(0);
}

void writeMessage(Writer& w, const DiscoveryAnswer& m)
{
    w.string(m.name, MAX_NAME_LENGTH);
    w.u8(m.people);
    w.string(m.buildId, MAX_BUILD_ID_LENGTH);
    w.u16(m.port);
}

Hello readHello(Reader& r)
{
    Hello m;
    m.buildId = r.string(MAX_BUILD_ID_LENGTH, false);
    m.machineName = r.string(MAX_NAME_LENGTH, false);
    m.people = r.u8();
    r.check(m.people >= 1 && m.people <= MAX_PEOPLE_PER_MACHINE, DecodeError::BAD_COUNT);
    return m;
}

Welcome readWelcome(Reader& r)
{
    Welcome m;
    m.machine = r.u8();
    // Number 0 belongs to the host, so a joiner is given 1 or more.
    r.check(m.machine >= 1 && m.machine < MAX_MACHINES, DecodeError::BAD_VALUE);
    return m;
}

Refusal readRefusal(Reader& r)
{
    Refusal m;
    // Kept as a plain number until it is checked, so that a value outside the two known reasons is
    // reported and not just cast.
    const uint8_t reason = r.u8();
    r.check(reason == static_cast<uint8_t>(RefusalReason::OTHER_VERSION) ||
                reason == static_cast<uint8_t>(RefusalReason::GAME_FULL),
            DecodeError::BAD_VALUE);
    m.reason = static_cast<RefusalReason>(reason);
    m.hostBuildId = r.string(MAX_BUILD_ID_LENGTH, false);
    return m;
}

Lobby readLobby(Reader& r)
{
    Lobby m;
    const uint8_t count = r.u8();
    // A bad count also stops the loop below before its first pass.
    r.check(count >= 1 && count <= MAX_MACHINES, DecodeError::BAD_COUNT);
    unsigned seen = 0;
    for (int i = 0; i < count && !r.failed(); ++i) {
        LobbyMachine machine;
        machine.machine = r.u8();
        // seen holds one bit per machine number: after machines 0 and 2 it is 0b101, and a second
        // 2 is refused. The range test stands first so that the shift stays within the width of
        // the mask.
        r.check(machine.machine < MAX_MACHINES && !(seen & (1u << machine.machine)), DecodeError::BAD_VALUE);
        // check() does not return from this function, so this line also runs with a number just
        // refused; the remainder keeps the shift in range.
        seen |= 1u << (machine.machine % MAX_MACHINES);
        machine.name = r.string(MAX_NAME_LENGTH, false);
        machine.people = r.u8();
        r.check(machine.people >= 1 && machine.people <= MAX_PEOPLE_PER_MACHINE, DecodeError::BAD_COUNT);
        m.machines.push_back(std::move(machine));
    }
    return m;
}

RoundStart readRoundStart(Reader& r)
{
    RoundStart m;
    m.round = r.u32();
    m.seed = r.u32();
    m.level = r.u8();
    m.inputDelay = r.u8();
    r.check(m.inputDelay >= 1 && m.inputDelay <= MAX_INPUT_DELAY, DecodeError::BAD_VALUE);
    m.skill = r.u8();
    r.check(m.skill <= 2, DecodeError::BAD_VALUE);
    m.slotCount = r.u8();
    // The bound on slotCount protects m.slots: after a failure the loop does not run, so no index
    // past MAX_WORMS - 1 is used.
    r.check(m.slotCount >= 1 && m.slotCount <= MAX_WORMS, DecodeError::BAD_COUNT);
    unsigned colours = 0;
    for (int i = 0; i < m.slotCount && !r.failed(); ++i) {
        WormSlot& slot = m.slots[i];
        slot.owner = r.u8();
        const uint8_t kind = r.u8();
        slot.person = r.u8();
        slot.colour = r.u8();
        r.check(slot.owner < MAX_MACHINES, DecodeError::BAD_VALUE);
        r.check(kind <= static_cast<uint8_t>(SlotKind::COMPUTER), DecodeError::BAD_VALUE);
        slot.kind = static_cast<SlotKind>(kind);
        r.check(slot.person < MAX_PEOPLE_PER_MACHINE, DecodeError::BAD_VALUE);
        // Each worm a colour of its own.
        r.check(slot.colour < MAX_WORMS && !(colours & (1u << slot.colour)), DecodeError::BAD_VALUE);
        colours |= 1u << (slot.colour % MAX_WORMS);
    }
    return m;
}

Commands readCommands(Reader& r)
{
    Commands m;
    m.round = r.u32();
    m.ack = r.u32();
    // Bounds the tick by itself; whether it fits the running round is for the session to judge.
    r.check(m.ack <= MAX_TICK, DecodeError::BAD_TICK);
    m.sentMs = r.u32();
    m.echoMs = r.u32();
    m.echoHeldMs = r.u16();
    m.inputDelay = r.u8();
    r.check(m.inputDelay >= 1 && m.inputDelay <= MAX_INPUT_DELAY, DecodeError::BAD_VALUE);
    m.blockCount = r.u8();
    r.check(m.blockCount <= MAX_WORMS, DecodeError::BAD_COUNT);
    unsigned slots = 0;
    for (int b = 0; b < m.blockCount && !r.failed(); ++b) {
        CommandBlock& block = m.blocks[b];
        block.slot = r.u8();
        // At most one block per worm in a packet, tracked with a bit mask as in readLobby().
        r.check(block.slot < MAX_WORMS && !(slots & (1u << block.slot)), DecodeError::BAD_SLOT);
        slots |= 1u << (block.slot % MAX_WORMS);
        block.firstTick = r.u32();
        block.count = r.u8();
        r.check(block.count >= 1 && block.count <= MAX_BLOCK_TICKS, DecodeError::BAD_COUNT);
        // Written as a subtraction because firstTick + count could wrap: 0xFFFFFFFF + 1 is 0 and
        // would pass. It keeps the last tick of the block, firstTick + count - 1, below MAX_TICK.
        r.check(block.firstTick <= MAX_TICK - block.count, DecodeError::BAD_TICK);
        // One byte for each four ticks. The failed() test matters here: with a refused count of
        // 200 the loop must not start, or it would write past block.commands.
        for (int i = 0; i < block.count && !r.failed(); i += 4) {
            const uint8_t packed = r.u8();
            for (int j = 0; j < 4; ++j) {
                // The reverse of the packing in writeMessage(): 0x39 gives 1, 2, 3, 0. With a
                // count of 5, the second byte supplies one command and its upper six bits must be
                // zero.
                const int bits = (packed >> (2 * j)) & 3;
                if (i + j >= block.count) {
                    // Unused bits of the last byte are zero: one packet per content.
                    r.check(bits == 0, DecodeError::BAD_COMMAND);
                    continue;
                }
                block.commands[i + j] = static_cast<int8_t>(bits);
            }
        }
    }
    return m;
}

HashReport readHashReport(Reader& r)
{
    HashReport m;
    m.round = r.u32();
    m.tick = r.u32();
    r.check(m.tick <= MAX_TICK, DecodeError::BAD_TICK);
    m.hash = r.u64();
    return m;
}

Desync readDesync(Reader& r)
{
    Desync m;
    m.round = r.u32();
    m.tick = r.u32();
    r.check(m.tick <= MAX_TICK, DecodeError::BAD_TICK);
    m.machine = r.u8();
    m.hash = r.u64();
    m.otherMachine = r.u8();
    m.otherHash = r.u64();
    // A desync names two different machines; one that differs from itself is refused.
    r.check(m.machine < MAX_MACHINES && m.otherMachine < MAX_MACHINES && m.machine != m.otherMachine,
            DecodeError::BAD_VALUE);
    return m;
}

MachineLeft readMachineLeft(Reader& r)
{
    MachineLeft m;
    m.round = r.u32();
    m.machine = r.u8();
    // The host, number 0, cannot be reported as a machine that left.
    r.check(m.machine >= 1 && m.machine < MAX_MACHINES, DecodeError::BAD_VALUE);
    m.fromTick = r.u32();
    r.check(m.fromTick <= MAX_TICK, DecodeError::BAD_TICK);
    return m;
}

DiscoveryAnswer readDiscoveryAnswer(Reader& r)
{
    DiscoveryAnswer m;
    m.name = r.string(MAX_NAME_LENGTH, false);
    m.people = r.u8();
    // The limit is MAX_WORMS, not the smaller per-machine one that Hello and Lobby use.
    r.check(m.people >= 1 && m.people <= MAX_WORMS, DecodeError::BAD_COUNT);
    m.buildId = r.string(MAX_BUILD_ID_LENGTH, false);
    m.port = r.u16();
    r.check(m.port != 0, DecodeError::BAD_VALUE);
    return m;
}

} // namespace

// The switch has no default, so a compiler can warn when a new error lacks a text. The return
// after it catches values outside the enumeration. The texts are literals and need no freeing.
const char* describe(DecodeError error)
{
    switch (error) {
    case DecodeError::NONE:
        return "no error";
    case DecodeError::TOO_SHORT:
        return "packet too short";
    case DecodeError::TOO_LONG:
        return "packet too long";
    case DecodeError::BAD_MAGIC:
        return "not a packet of this game";
    case DecodeError::UNKNOWN_TYPE:
        return "unknown message type";
    case DecodeError::TRUNCATED:
        return "message cut short";
    case DecodeError::TRAILING_BYTES:
        return "bytes after the message";
    case DecodeError::BAD_STRING:
        return "bad name or version text";
    case DecodeError::BAD_COUNT:
        return "count out of range";
    case DecodeError::BAD_SLOT:
        return "bad worm slot";
    case DecodeError::BAD_TICK:
        return "tick out of range";
    case DecodeError::BAD_COMMAND:
        return "bad command value";
    case DecodeError::BAD_VALUE:
        return "value out of range";
    }
    return "unknown error";
}

// The message in the result may be partly filled when error is set, so callers must look at error
// first.
Decoded decode(const uint8_t* data, size_t size)
{
    Decoded result;
    // Must come first: the tests below read data[0] to data[2].
    if (size < HEADER_SIZE) {
        result.error = DecodeError::TOO_SHORT;
        return result;
    }
    if (size > MAX_PACKET_SIZE) {
        result.error = DecodeError::TOO_LONG;
        return result;
    }
    if (data[0] != MAGIC0 || data[1] != MAGIC1) {
        result.error = DecodeError::BAD_MAGIC;
        return result;
    }
    Reader r(data + HEADER_SIZE, size - HEADER_SIZE);
    switch (static_cast<MessageType>(data[2])) {
    case MessageType::HELLO:
        result.message = readHello(r);
        break;
    case MessageType::WELCOME:
        result.message = readWelcome(r);
        break;
    case MessageType::REFUSAL:
        result.message = readRefusal(r);
        break;
    case MessageType::LOBBY:
        result.message = readLobby(r);
        break;
    case MessageType::ROUND_START:
        result.message = readRoundStart(r);
        break;
    case MessageType::COMMANDS:
        result.message = readCommands(r);
        break;
    case MessageType::HASH_REPORT:
        result.message = readHashReport(r);
        break;
    case MessageType::DESYNC:
        result.message = readDesync(r);
        break;
    case MessageType::MACHINE_LEFT:
        result.message = readMachineLeft(r);
        break;
    case MessageType::LEAVE:
        result.message = Leave{};
        break;
    case MessageType::DISCOVERY_QUERY:
        // A short query ends in TRUNCATED through u8(), a long one in TRAILING_BYTES through
        // finish().
        for (size_t i = 0; i < DISCOVERY_QUERY_PADDING && !r.failed(); ++i)
            r.check(r.u8() == 0, DecodeError::BAD_VALUE);
        result.message = DiscoveryQuery{};
        break;
    case MessageType::DISCOVERY_ANSWER:
        result.message = readDiscoveryAnswer(r);
        break;
    default:
        result.error = DecodeError::UNKNOWN_TYPE;
        return result;
    }
    result.error = r.finish();
    return result;
}

// clear() leaves the vector's capacity alone, so a caller that passes the same one again saves
// allocations. When a writer throws, out holds part of a packet and must not be sent.
void encode(const Message& message, std::vector<uint8_t>& out)
{
    out.clear();
    Writer w(out);
    w.u8(MAGIC0);
    w.u8(MAGIC1);
    // The variant's order is the order of MessageType from 1.
    w.u8(static_cast<uint8_t>(message.index() + 1));
    // Overload resolution picks the writer, so a new alternative in the variant does not compile
    // until it has a writeMessage() of its own.
    std::visit([&w](const auto& m) { writeMessage(w, m); }, message);
    if (out.size() > MAX_PACKET_SIZE)
        throw std::invalid_argument("net: message larger than a packet");
}

std::vector<uint8_t> encode(const Message& message)
{
    std::vector<uint8_t> out;
    encode(message, out);
    return out;
}

std::string sanitizeName(const std::string& name)
{
    std::string result;
    for (char c : name) {
        if (result.size() == MAX_NAME_LENGTH)
            break;
        result += nameCharacter(static_cast<uint8_t>(c)) ? c : '?';
    }
    return result.empty() ? "?" : result;
}

} // namespace net
