// A network inside one process, for tests and benchmarks: machines attach
// at a number, connect to each other and exchange packets that arrive after
// a delay with jitter, may be lost or reordered on the unreliable channel,
// and arrive in order (late, when "lost" and sent again) on the reliable
// one, as ENet's do. Seeded: the same seed and the same sends give the same
// deliveries. Time is simulated: advance() moves it on.
#pragma once

#include "net/transport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace net {

struct LinkConditions {
    int delayMs = 0;       // one way
    int jitterMs = 0;      // added to the delay, 0..jitterMs, each packet
    double loss = 0.0;     // chance that a packet is lost (reliable ones are sent again)
    double reorder = 0.0;  // chance that a packet is held back up to two ticks more
};

class SimulatedNetwork {
public:
    SimulatedNetwork(uint32_t seed, LinkConditions conditions, int timeoutMs = 2000);
    ~SimulatedNetwork();
    SimulatedNetwork(const SimulatedNetwork&) = delete;
    SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

    // A machine at `address`. Others connect to it with connect(); when the
    // transport is destroyed, its peers lose it after the time-out, as if
    // the machine had been switched off.
    std::unique_ptr<Transport> attach(int address);
    // Connects the machine at `from` to the one at `to`: `to` sees
    // CONNECTED, and so does `from` a round trip later (DISCONNECTED when
    // nobody is at `to`). A peer's id is its address.
    void connect(int from, int to);
    // Delivers everything due by `nowMs`.
    void advance(uint64_t nowMs);
    uint64_t now() const { return now_; }

    struct Traffic {
        uint64_t bytes = 0;
        uint64_t packets = 0;
    };
    Traffic sent(int address) const;

    // The machine at `address` is switched off: nothing it sends arrives
    // any more, and its peers lose it after the time-out.
    void cut(int address) { detach(address); }

    // Raw bytes from `from` to `to` as if `from` were connected (hostile tests).
    void inject(int from, int to, Channel channel, const std::vector<uint8_t>& bytes);

private:
    class Endpoint;
    struct Datagram {
        uint64_t at = 0;
        uint64_t order = 0;
        int from = 0;
        int to = 0;
        TransportEvent::Type type = TransportEvent::RECEIVED;
        std::vector<uint8_t> bytes;
        bool operator>(const Datagram& other) const
        {
            return at != other.at ? at > other.at : order > other.order;
        }
    };

    void send(int from, int to, Channel channel, TransportEvent::Type type, std::vector<uint8_t> bytes);
    void detach(int address);
    uint64_t delay();

    LinkConditions conditions_;
    int timeoutMs_;
    std::mt19937 random_;
    uint64_t now_ = 0;
    uint64_t order_ = 0;
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<Datagram>> inFlight_;
    std::map<int, Endpoint*> endpoints_;
    std::set<std::pair<int, int>> connections_;   // both directions
    std::map<std::pair<int, int>, uint64_t> lastReliable_;
    std::map<int, Traffic> traffic_;
};

} // namespace net
