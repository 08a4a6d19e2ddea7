// Catches machines whose rounds went apart. Each machine hashes its round's
// state after every tick; once a second (every HASH_REPORT_TICKS) the hash
// is reported to the others, and every report is compared with this
// machine's own hash of the same tick, whichever of the two comes first.
// Every HASH_LOG_TICKS (10 s of play) the hash goes to the log as
// "net: tick T hash H", the same line on every machine when all is well.
#pragma once

#include "net/wire.h"

#include <cstdint>
#include <optional>

namespace net {

constexpr uint32_t HASH_REPORT_TICKS = 40;
constexpr uint32_t HASH_LOG_TICKS = 400;
// Reports kept on each side, own and others' (the others' may run ahead).
constexpr int HASH_REPORTS_KEPT = 32;

class HashCheck {
public:
    HashCheck(uint32_t round, uint8_t localMachine) : round_(round), localMachine_(localMachine) {}

    static bool isReportTick(uint32_t tick) { return tick % HASH_REPORT_TICKS == 0; }

    // This machine's hash after `tick`; returns a disagreement with a report
    // that came before it.
    std::optional<Desync> local(uint32_t tick, uint64_t hash);
    // Another machine's report. A report for a tick this machine has not
    // reached yet waits for it; one too far ahead, or one too old to check,
    // is not kept (returns nothing).
    std::optional<Desync> remote(uint8_t machine, uint32_t tick, uint64_t hash);

private:
    struct Report {
        uint32_t tick = UINT32_MAX;
        uint64_t hash = 0;
    };

    std::optional<Desync> compare(uint8_t machine, uint32_t tick, uint64_t own, uint64_t theirs) const;

    uint32_t round_;
    uint8_t localMachine_;
    uint32_t reached_ = 0;   // one past the last tick hashed here
    bool started_ = false;
    Report own_[HASH_REPORTS_KEPT];
    Report waiting_[MAX_MACHINES][HASH_REPORTS_KEPT];
};

} // namespace net
