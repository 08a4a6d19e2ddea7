/*
 * Turns a recorded round into bytes and back. encodeReplay() appends the fields through Writer in
 * a fixed order, squeezes the ticks into runs and closes with a CRC-32. decodeReplay() checks that
 * CRC before it reads the fields through Reader in the same order, and stops at the first one that
 * is cut short or out of range. A change of layout has to be made on both sides, with the format
 * version telling them apart.
 */
#include "scene/replay.h"

#include <cstring>

#include "core/crc32.h"

namespace {

constexpr char MAGIC[8] = {'O', 'R', 'B', 'V', 'X', 'R', 'P', 'L'};
constexpr int LEVELS = 4;

class Writer {
public:
    void bytes(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }
    template <typename T> void number(T value)
    {
        // Shifting out the low byte first makes the file the same whatever the machine's own byte
        // order.
        for (size_t i = 0; i < sizeof(T); ++i)
            out_.push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFFu));
    }
    std::string& text() { return out_; }

private:
    std::string out_;
};

// Reads what is there and fails, without reading past the end, when a field
// is cut short.
class Reader {
public:
    explicit Reader(const std::string& in, size_t end) : in_(in), end_(end) {}
    bool bytes(void* data, size_t size)
    {
        // pos_ never passes end_, so this subtraction cannot wrap, whereas pos_ + size could for a
        // huge size.
        if (end_ - pos_ < size)
            return false;
        std::memcpy(data, in_.data() + pos_, size);
        pos_ += size;
        return true;
    }
    template <typename T> bool number(T& value)
    {
        if (end_ - pos_ < sizeof(T))
            return false;
        uint64_t v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        pos_ += sizeof(T);
        value = static_cast<T>(v);
        return true;
    }
    bool atEnd() const { return pos_ == end_; }

private:
    // A reference, not a copy: the string must outlive the reader.
    const std::string& in_;
    size_t end_;
    size_t pos_ = 0;
};

bool fail(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

// The bits of worms a round does not have, and of its computers (whose
// pilots decide inside the round), are always clear.
uint32_t commandBitsOf(int people)
{
    // Two people give 0x3F, eight give 0xFFFFFF. The shift stays defined only up to ten people.
    return (1u << (3 * people)) - 1u;
}

} // namespace

uint32_t Replay::pack(const TickCommands& commands)
{
    uint32_t packed = 0;
    // The mask keeps a worm's bits out of its neighbour's: worm 2 with only bit 0 set adds 1 << 6
    // = 64.
    for (int i = 0; i < MAX_WORMS; ++i)
        packed |= static_cast<uint32_t>(commands[static_cast<size_t>(i)].bits & SteeringCommand::MASK) << (3 * i);
    return packed;
}

TickCommands Replay::unpack(uint32_t packed)
{
    TickCommands commands{};
    for (int i = 0; i < MAX_WORMS; ++i)
        commands[static_cast<size_t>(i)].bits = static_cast<uint8_t>((packed >> (3 * i)) & SteeringCommand::MASK);
    return commands;
}

std::string encodeReplay(const Replay& replay)
{
    Writer w;
    w.bytes(MAGIC, sizeof(MAGIC));
    w.number(static_cast<uint16_t>(Replay::FORMAT_VERSION));
    const std::string id = replay.buildId.substr(0, Replay::MAX_BUILD_ID);
    w.number(static_cast<uint16_t>(id.size()));
    w.bytes(id.data(), id.size());
    w.number(static_cast<uint8_t>(replay.level));
    // Written at the width of its declared type, as finalHash is, so changing either type in
    // Replay changes the format.
    w.number(replay.seed);
    w.number(static_cast<uint8_t>(replay.people));
    w.number(static_cast<uint8_t>(replay.computers));
    w.number(static_cast<uint8_t>(replay.fairStarts ? 1 : 0));
    w.number(static_cast<uint8_t>(replay.skill));
    const uint32_t mask = commandBitsOf(replay.people);
    w.number(static_cast<uint32_t>(replay.ticks.size()));
    // Runs of equal ticks: people hold a key for many ticks at a time.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (uint32_t packed : replay.ticks) {
        // Masked before comparing, so ticks that differ only in unused bits share a run, and
        // decodeReplay(), which refuses such bits, accepts the result. Ticks 1, 1, 1, 0 become the
        // runs (1, 3) and (0, 1).
        packed &= mask;
        if (!runs.empty() && runs.back().first == packed)
            ++runs.back().second;
        else
            runs.emplace_back(packed, 1u);
    }
    w.number(static_cast<uint32_t>(runs.size()));
    for (const auto& run : runs) {
        w.number(run.first);
        w.number(run.second);
    }
    w.number(replay.finalHash);
    // The CRC is computed before number() appends it, so it covers everything but itself.
    w.number(crc32(w.text().data(), w.text().size()));
    return w.text();
}

bool decodeReplay(const std::string& bytes, Replay& replay, std::string& error)
{
    // The size test comes first, so memcmp never reads past a short input.
    if (bytes.size() < sizeof(MAGIC) || std::memcmp(bytes.data(), MAGIC, sizeof(MAGIC)) != 0)
        return fail(error, "it is not an Orbivex replay");
    if (bytes.size() < sizeof(MAGIC) + 4)
        return fail(error, "the replay is cut short");
    // The check first: a damaged file says so, not which field it broke.
    const size_t body = bytes.size() - 4;
    uint32_t stored = 0;
    for (size_t i = 0; i < 4; ++i)
        stored |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[body + i])) << (8 * i);
    if (crc32(bytes.data(), body) != stored)
        return fail(error, "the replay is damaged (its check does not match)");

    // The reader ends at body, so the stored CRC can never be taken for a field.
    Reader r(bytes, body);
    char magic[sizeof(MAGIC)];
    uint16_t version = 0;
    uint16_t idLength = 0;
    // The magic was compared above; reading it again only moves the reader past it.
    if (!r.bytes(magic, sizeof(magic)) || !r.number(version))
        return fail(error, "the replay is cut short");
    if (version < Replay::OLDEST_FORMAT || version > Replay::FORMAT_VERSION)
        return fail(error, "the replay has format " + std::to_string(version) + ", this game reads formats " +
                               std::to_string(Replay::OLDEST_FORMAT) + " to " +
                               std::to_string(Replay::FORMAT_VERSION));
    if (!r.number(idLength))
        return fail(error, "the replay is cut short");
    if (idLength > Replay::MAX_BUILD_ID)
        return fail(error, "the replay's build id is too long");
    replay.buildId.assign(idLength, '\0');
    if (idLength > 0 && !r.bytes(&replay.buildId[0], idLength))
        return fail(error, "the replay is cut short");
    // Where char is signed, bytes above 0x7F are negative and fail the first test; where it is
    // unsigned, they fail the second.
    for (char c : replay.buildId)
        if (c < 0x20 || c > 0x7E)
            return fail(error, "the replay's build id is not readable text");

    // Rounds of older formats were classic ones against normal computers.
    uint8_t level = 0, people = 0, computers = 0, fairStarts = 0, skill = 1;
    uint32_t tickCount = 0, runCount = 0;
    // The reads run left to right in file order. The version tests skip fields an older format
    // lacks, leaving their defaults: format 2 keeps fairStarts 0 and skill 1, format 3 reads
    // fairStarts only.
    if (!r.number(level) || !r.number(replay.seed) || !r.number(people) || !r.number(computers) ||
        (version >= 3 && !r.number(fairStarts)) || (version >= 4 && !r.number(skill)) || !r.number(tickCount) ||
        !r.number(runCount))
        return fail(error, "the replay is cut short");
    if (fairStarts > 1)
        return fail(error, "the replay's rules (" + std::to_string(fairStarts) + ") are not ones this game plays");
    if (skill > 2)
        return fail(error, "the replay's computer skill (" + std::to_string(skill) + ") is not one this game has");
    if (level >= LEVELS)
        return fail(error, "the replay names level " + std::to_string(level) + ", which does not exist");
    // The sum is made in int, so 255 + 255 is 510 and cannot wrap into the allowed range.
    if (people < 1 || people + computers > MAX_WORMS)
        return fail(error, "the replay's line-up (" + std::to_string(people) + " people, " +
                               std::to_string(computers) + " computers) is not one a round can have");
    // Tested before the reserve below, which bounds that allocation to 576000 ticks of four bytes.
    if (tickCount > Replay::MAX_TICKS)
        return fail(error, "the replay is longer than any round");
    // A run covers at least one tick, so there can't be more runs than ticks.
    if (runCount > tickCount)
        return fail(error, "the replay's commands do not add up");
    replay.level = level;
    replay.people = people;
    replay.computers = computers;
    replay.fairStarts = fairStarts == 1;
    replay.skill = skill;
    replay.ticks.clear();
    replay.ticks.reserve(tickCount);
    const uint32_t mask = commandBitsOf(people);
    for (uint32_t i = 0; i < runCount; ++i) {
        uint32_t packed = 0;
        uint32_t length = 0;
        if (!r.number(packed) || !r.number(length))
            return fail(error, "the replay is cut short");
        // The list never exceeds tickCount, so the subtraction cannot wrap. With 10 ticks
        // announced and 7 filled in, a run of 4 is refused before it is inserted.
        if (length == 0 || length > tickCount - replay.ticks.size())
            return fail(error, "the replay's commands do not add up");
        if ((packed & ~mask) != 0)
            return fail(error, "the replay steers a worm that no person steers");
        replay.ticks.insert(replay.ticks.end(), length, packed);
    }
    // The loop only stops runs from overshooting; this catches runs that end too early, such as no
    // runs for 5 ticks.
    if (replay.ticks.size() != tickCount)
        return fail(error, "the replay's commands do not add up");
    if (!r.number(replay.finalHash))
        return fail(error, "the replay is cut short");
    // A matching CRC doesn't rule out surplus bytes between the final hash and the CRC.
    if (!r.atEnd())
        return fail(error, "the replay has bytes after its end");
    return true;
}
