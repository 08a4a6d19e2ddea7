// What a machine allows each peer: a packet rate (a peer that floods has the
// excess dropped) and a log of what was dropped and why, at most one line a
// second per peer so that a flood cannot flood the log too.
#pragma once

#include <cstdint>
#include <string>

namespace net {

class PeerGuard {
public:
    // Play sends about one packet a tick (40 a second) each way; a burst
    // after a stall or a round start stays well inside this.
    static constexpr double PACKETS_PER_SECOND = 200.0;
    static constexpr double BURST = 200.0;

    explicit PeerGuard(std::string peerName) : name_(std::move(peerName)) {}

    // Whether one more packet from the peer may be read now.
    bool admit(uint64_t nowMs);
    // Counts a dropped packet and logs (WTF) the count of the last second.
    void dropped(uint64_t nowMs, const std::string& reason);
    // Logs drops not logged yet once their second is over (call it often).
    void tick(uint64_t nowMs);
    uint64_t droppedCount() const { return total_; }
    void rename(std::string peerName) { name_ = std::move(peerName); }

private:
    void logDrops(uint64_t nowMs, const std::string& reason);

    std::string name_;
    std::string lastReason_;
    double tokens_ = BURST;
    uint64_t refilledAt_ = 0;
    bool started_ = false;
    uint64_t total_ = 0;
    uint64_t unlogged_ = 0;
    uint64_t loggedAt_ = 0;
    bool loggedOnce_ = false;
};

} // namespace net
