/*
 * Compares the hashes of this machine's round with those the others report and returns a
 * difference as a Desync. Whichever hash comes first waits in a table cell chosen by its tick, and
 * the other is checked against it on arrival. Local ticks must rise; an earlier or repeated one is
 * ignored.
 */
#include "net/hashcheck.h"

#include "core/format.h"
#include "core/logger.h"

namespace net {

std::optional<Desync> HashCheck::compare(uint8_t machine, uint32_t tick, uint64_t own, uint64_t theirs) const
{
    if (own == theirs)
        return std::nullopt;
    Desync desync;
    desync.round = round_;
    desync.tick = tick;
    desync.machine = localMachine_;
    desync.hash = own;
    desync.otherMachine = machine;
    desync.otherHash = theirs;
    return desync;
}

std::optional<Desync> HashCheck::local(uint32_t tick, uint64_t hash)
{
    if (started_ && tick < reached_)
        return std::nullopt;   // hashed already: the first word holds
    started_ = true;
    reached_ = tick + 1;
    if (tick % HASH_LOG_TICKS == 0)
        FileLogger::instance().log(Logger::INFO, strFormat("net: tick %u hash %016llx", tick,
                                                           static_cast<unsigned long long>(hash)));
    if (!isReportTick(tick))
        return std::nullopt;
    // Cells are reused: ticks 40 and 1320 both land in cell 1 (1320 / 40 = 33, 33 % 32 = 1), so
    // the stored tick must match before its hash is used.
    const int index = static_cast<int>((tick / HASH_REPORT_TICKS) % HASH_REPORTS_KEPT);
    own_[index] = Report{tick, hash};
    std::optional<Desync> found;
    for (uint8_t machine = 0; machine < MAX_MACHINES; ++machine) {
        Report& waiting = waiting_[machine][index];
        // Only the first difference is returned, but the reports for this tick are cleared for all
        // machines.
        if (waiting.tick == tick && !found)
            found = compare(machine, tick, hash, waiting.hash);
        if (waiting.tick == tick)
            waiting.tick = UINT32_MAX;
    }
    return found;
}

std::optional<Desync> HashCheck::remote(uint8_t machine, uint32_t tick, uint64_t hash)
{
    if (machine >= MAX_MACHINES || machine == localMachine_ || !isReportTick(tick))
        return std::nullopt;
    const int index = static_cast<int>((tick / HASH_REPORT_TICKS) % HASH_REPORTS_KEPT);
    if (started_ && tick < reached_) {
        if (own_[index].tick == tick)
            return compare(machine, tick, own_[index].hash, hash);
        return std::nullopt;
    }
    // Ahead of this machine: kept while it fits the table.
    const uint32_t base = started_ ? reached_ : 0;
    // The limit is 40 * 31 = 1240 ticks, so two reports still to be reached cannot share a cell.
    if (tick - base >= HASH_REPORT_TICKS * (HASH_REPORTS_KEPT - 1))
        return std::nullopt;
    waiting_[machine][index] = Report{tick, hash};
    return std::nullopt;
}

} // namespace net
