// The replay reader on any bytes: no crash, no read past the end, and what
// it accepts is a round the game can run: a level that exists, a line-up a
// round can have, no command for a worm nobody steers; written again and
// read back, it is the same replay.
#include "fuzz/fuzzfile.h"
#include "scene/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (!decodeReplay(bytes, replay, error)) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(replay.level >= 0 && replay.level < 4);
    FUZZ_CHECK(replay.people >= 1 && replay.people + replay.computers <= MAX_WORMS);
    FUZZ_CHECK(replay.ticks.size() <= Replay::MAX_TICKS);
    for (uint32_t packed : replay.ticks)
        FUZZ_CHECK((packed >> (3 * replay.people)) == 0);

    Replay again;
    FUZZ_CHECK(decodeReplay(encodeReplay(replay), again, error));
    FUZZ_CHECK(again.buildId == replay.buildId && again.level == replay.level && again.seed == replay.seed &&
               again.people == replay.people && again.computers == replay.computers &&
               again.ticks == replay.ticks && again.finalHash == replay.finalHash);
    return 0;
}
