// The network packet decoder on any bytes: no crash; every packet it takes
// is the one way to write its message (encoding it again gives the same
// bytes); and a command packet it takes goes through the host's lockstep
// checks without harm.
#include "fuzz/fuzzfile.h"
#include "net/lockstep.h"
#include "net/wire.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const net::Decoded decoded = net::decode(data, size);
    if (!decoded.ok())
        return 0;
    const std::vector<uint8_t> again = net::encode(decoded.message);
    FUZZ_CHECK(again == std::vector<uint8_t>(data, data + size));

    if (const auto* commands = std::get_if<net::Commands>(&decoded.message)) {
        // A host with a worm on each of machines 0 to 3, and a computer.
        net::RoundStart round;
        round.slotCount = 5;
        for (int i = 0; i < 5; ++i)
            round.slots[i] = net::WormSlot{static_cast<uint8_t>(i % 4),
                                           i == 4 ? net::SlotKind::COMPUTER : net::SlotKind::PERSON, 0,
                                           static_cast<uint8_t>(i)};
        static net::Lockstep lockstep(round, 0);
        const int8_t none[net::MAX_WORMS] = {};
        lockstep.submitLocal(lockstep.nextTick(), none);
        lockstep.receive(static_cast<uint8_t>(1 + commands->ack % 3), *commands);
        int8_t out[net::MAX_WORMS];
        if (lockstep.commandsFor(lockstep.nextTick(), out))
            for (int8_t c : out)
                FUZZ_CHECK(c >= net::NONE && c <= net::GONE);
        net::Commands reply;
        lockstep.outgoing(1, reply);
        net::encode(reply);   // what it would send back stays sendable
    }
    return 0;
}
