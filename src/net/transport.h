// What a network session needs from the wire below it: connections to
// peers, packets on a reliable ordered channel or an unreliable one, and
// events polled without waiting. ENet provides it in play (EnetTransport);
// tests and benchmarks use a simulated network (SimulatedNetwork).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace net {

// A network game that cannot start: the port is taken, the address is bad.
class NetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using PeerId = uint32_t;

enum class Channel : uint8_t {
    RELIABLE = 0,     // arrives, in order: everything but commands
    UNRELIABLE = 1,   // may be lost or reordered: commands, which repeat
};
constexpr int CHANNEL_COUNT = 2;

struct TransportEvent {
    enum Type { CONNECTED, DISCONNECTED, RECEIVED };
    Type type = RECEIVED;
    PeerId peer = 0;
    std::vector<uint8_t> bytes;
};

class Transport {
public:
    virtual ~Transport() = default;

    // The next event, without waiting; false when there is none.
    virtual bool poll(TransportEvent& event) = 0;
    // Queues a packet for a connected peer; a peer that is gone is ignored.
    virtual void send(PeerId peer, Channel channel, const uint8_t* data, size_t size) = 0;
    // Ends a connection once what was queued for it has gone out; no
    // DISCONNECTED event follows for it.
    virtual void disconnect(PeerId peer) = 0;
    // Hands queued packets to the wire now.
    virtual void flush() = 0;
};

} // namespace net
