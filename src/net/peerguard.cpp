/*
 * Limits how fast one peer's packets are taken with a token bucket, and gathers the drops into log
 * lines at least a second apart.
 */
#include "net/peerguard.h"

#include "core/format.h"
#include "core/logger.h"

#include <algorithm>

namespace net {

bool PeerGuard::admit(uint64_t nowMs)
{
    if (!started_) {
        started_ = true;
        refilledAt_ = nowMs;
    }
    if (nowMs > refilledAt_) {
        // A token comes back every 5 ms, so 25 ms give 5; the cap keeps a long silence from saving
        // up more than BURST.
        tokens_ = std::min(BURST, tokens_ + static_cast<double>(nowMs - refilledAt_) * PACKETS_PER_SECOND / 1000.0);
        refilledAt_ = nowMs;
    }
    if (tokens_ < 1.0)
        return false;
    tokens_ -= 1.0;
    return true;
}

void PeerGuard::dropped(uint64_t nowMs, const std::string& reason)
{
    ++total_;
    ++unlogged_;
    lastReason_ = reason;
    if (!loggedOnce_ || nowMs - loggedAt_ >= 1000)
        logDrops(nowMs, reason);
}

void PeerGuard::tick(uint64_t nowMs)
{
    // The first drop is logged at once, so unlogged drops here imply that loggedAt_ is set.
    if (unlogged_ > 0 && nowMs - loggedAt_ >= 1000)
        logDrops(nowMs, lastReason_);
}

void PeerGuard::logDrops(uint64_t nowMs, const std::string& reason)
{
    FileLogger::instance().log(Logger::WTF,
                               strFormat("net: dropped %llu packet%s from %s (last: %s)",
                                         static_cast<unsigned long long>(unlogged_), unlogged_ == 1 ? "" : "s",
                                         name_.c_str(), reason.c_str()));
    loggedOnce_ = true;
    loggedAt_ = nowMs;
    unlogged_ = 0;
}

} // namespace net
