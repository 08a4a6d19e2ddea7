/*
 * Carries packets between endpoints in one process through a queue ordered by time. Sending,
 * connecting and hanging up end in SimulatedNetwork::send(), which draws delay and loss and queues
 * a datagram; advance() moves the clock and puts what is due into the receivers' inboxes, where
 * poll() finds it. A pair {a, b} in connections_ means that a holds b as connected, so the two
 * halves of a connection open and close at different times. The network must outlive its
 * endpoints, whose destructors call back into it.
 */
#include "net/simulatednetwork.h"

#include "net/lockstep.h"

#include <algorithm>
#include <deque>
#include <iterator>

namespace net {

class SimulatedNetwork::Endpoint : public Transport {
public:
    Endpoint(SimulatedNetwork& network, int address) : network_(network), address_(address) {}
    ~Endpoint() override { network_.detach(address_); }

    bool poll(TransportEvent& event) override
    {
        if (inbox_.empty())
            return false;
        event = std::move(inbox_.front());
        inbox_.pop_front();
        return true;
    }
    void send(PeerId peer, Channel channel, const uint8_t* data, size_t size) override
    {
        const int to = static_cast<int>(peer);
        if (!network_.connections_.count({address_, to}))
            return;
        network_.send(address_, to, channel, TransportEvent::RECEIVED, std::vector<uint8_t>(data, data + size));
    }
    // Drops this side's half at once, so packets still on their way here are discarded by
    // advance(). The peer keeps its half until the DISCONNECTED arrives, behind the reliable
    // packets queued before it.
    void disconnect(PeerId peer) override
    {
        const int to = static_cast<int>(peer);
        if (!network_.connections_.count({address_, to}))
            return;
        network_.connections_.erase({address_, to});
        network_.send(address_, to, Channel::RELIABLE, TransportEvent::DISCONNECTED, {});
    }
    void flush() override {}

    std::deque<TransportEvent> inbox_;

private:
    SimulatedNetwork& network_;
    int address_;
};

SimulatedNetwork::SimulatedNetwork(uint32_t seed, LinkConditions conditions, int timeoutMs)
    : conditions_(conditions), timeoutMs_(timeoutMs), random_(seed)
{
}

SimulatedNetwork::~SimulatedNetwork() = default;

std::unique_ptr<Transport> SimulatedNetwork::attach(int address)
{
    auto endpoint = std::make_unique<Endpoint>(*this, address);
    endpoints_[address] = endpoint.get();
    return endpoint;
}

void SimulatedNetwork::connect(int from, int to)
{
    send(from, to, Channel::RELIABLE, TransportEvent::CONNECTED, {});
}

uint64_t SimulatedNetwork::delay()
{
    uint64_t ms = static_cast<uint64_t>(conditions_.delayMs);
    if (conditions_.jitterMs > 0)
        ms += random_() % static_cast<uint32_t>(conditions_.jitterMs + 1);
    return ms;
}

// Counts the packet before its fate is drawn, so lost ones appear in sent() and a resend adds
// nothing. The draws from random_ must keep their order for a seed to replay the same deliveries.
void SimulatedNetwork::send(int from, int to, Channel channel, TransportEvent::Type type, std::vector<uint8_t> bytes)
{
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    traffic_[from].bytes += bytes.size();
    traffic_[from].packets += 1;
    Datagram datagram;
    datagram.from = from;
    datagram.to = to;
    datagram.type = type;
    datagram.bytes = std::move(bytes);
    datagram.order = order_++;
    datagram.at = now_ + delay();
    if (channel == Channel::UNRELIABLE) {
        if (chance(random_) < conditions_.loss)
            return;
        if (chance(random_) < conditions_.reorder)
            datagram.at += 1 + random_() % (2 * TICK_MS);
    } else {
        // Each loss costs a resend after about a round trip; order is kept.
        while (chance(random_) < conditions_.loss)
            datagram.at += 2 * static_cast<uint64_t>(conditions_.delayMs + conditions_.jitterMs) + 20;
        // With a delay of 50 and a jitter of 10, one loss adds 2 * 60 + 20 = 140 ms. A later
        // packet that would overtake is held to the time of the one before; on equal times the
        // lower order goes first.
        uint64_t& last = lastReliable_[{from, to}];
        datagram.at = std::max(datagram.at, last);
        last = datagram.at;
    }
    inFlight_.push(std::move(datagram));
}

void SimulatedNetwork::inject(int from, int to, Channel channel, const std::vector<uint8_t>& bytes)
{
    connections_.insert({from, to});
    connections_.insert({to, from});
    send(from, to, channel, TransportEvent::RECEIVED, bytes);
}

void SimulatedNetwork::detach(int address)
{
    endpoints_.erase(address);
    // Its peers hear nothing more and time out.
    for (auto it = connections_.begin(); it != connections_.end();) {
        // When 2 goes, its peer's half {1, 2} stays until the time-out delivers DISCONNECTED,
        // while {2, 1} is erased at once. A second detach() may queue another notice, which
        // advance() discards once the half is closed.
        if (it->second == address && it->first != address) {
            Datagram lost;
            lost.from = address;
            lost.to = it->first;
            lost.type = TransportEvent::DISCONNECTED;
            lost.order = order_++;
            lost.at = now_ + static_cast<uint64_t>(timeoutMs_);
            inFlight_.push(std::move(lost));
        }
        it = it->first == address ? connections_.erase(it) : std::next(it);
    }
}

void SimulatedNetwork::advance(uint64_t nowMs)
{
    now_ = std::max(now_, nowMs);
    while (!inFlight_.empty() && inFlight_.top().at <= now_) {
        // A copy, since top() is const and send() below may push onto the queue.
        Datagram datagram = inFlight_.top();
        inFlight_.pop();
        const auto endpoint = endpoints_.find(datagram.to);
        if (endpoint == endpoints_.end()) {
            // Nobody there: a connection attempt fails.
            if (datagram.type == TransportEvent::CONNECTED && datagram.from != datagram.to &&
                endpoints_.count(datagram.from)) {
                TransportEvent failed;
                failed.type = TransportEvent::DISCONNECTED;
                failed.peer = static_cast<PeerId>(datagram.to);
                endpoints_[datagram.from]->inbox_.push_back(std::move(failed));
            }
            continue;
        }
        if (datagram.type == TransportEvent::CONNECTED) {
            // Looked up before the insert: a first CONNECTED is answered, while the answer itself
            // finds the other half open and ends the exchange. The answer is timed from now_, so
            // without delay, jitter or loss it is delivered within this same loop.
            const bool accepted = !connections_.count({datagram.to, datagram.from});
            connections_.insert({datagram.to, datagram.from});
            if (accepted && !connections_.count({datagram.from, datagram.to})) {
                // The answer to a connection attempt goes back the same way.
                send(datagram.to, datagram.from, Channel::RELIABLE, TransportEvent::CONNECTED, {});
            }
        } else if (datagram.type == TransportEvent::DISCONNECTED) {
            // This side hung up first or has already been told, so it gets no second event.
            if (!connections_.count({datagram.to, datagram.from}))
                continue;
            connections_.erase({datagram.to, datagram.from});
        } else if (!connections_.count({datagram.to, datagram.from})) {
            continue;
        }
        TransportEvent event;
        event.type = datagram.type;
        event.peer = static_cast<PeerId>(datagram.from);
        event.bytes = std::move(datagram.bytes);
        endpoint->second->inbox_.push_back(std::move(event));
    }
}

SimulatedNetwork::Traffic SimulatedNetwork::sent(int address) const
{
    const auto it = traffic_.find(address);
    return it == traffic_.end() ? Traffic{} : it->second;
}

} // namespace net
