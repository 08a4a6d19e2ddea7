// The transport of real network play, over ENet: channel 0 reliable and
// ordered, channel 1 unreliable. A peer that stops answering is dropped
// after 2 to 5 s (DISCONNECTED), which is how a host that vanished is noticed.
#pragma once

#include "net/address.h"
#include "net/transport.h"

#include <map>
#include <memory>

struct _ENetHost;
struct _ENetPeer;

namespace net {

class EnetTransport : public Transport {
public:
    // Accepts connections on UDP `port` of every interface (NetError when
    // the port is taken or not allowed).
    static std::unique_ptr<EnetTransport> listen(uint16_t port);
    // Starts connecting to a host (NetError when the name does not
    // resolve); CONNECTED or DISCONNECTED follows from poll().
    static std::unique_ptr<EnetTransport> connect(const NetAddress& address);

    // Lets the goodbyes go out, waiting 250 ms at most.
    ~EnetTransport() override;
    EnetTransport(const EnetTransport&) = delete;
    EnetTransport& operator=(const EnetTransport&) = delete;

    bool poll(TransportEvent& event) override;
    void send(PeerId peer, Channel channel, const uint8_t* data, size_t size) override;
    void disconnect(PeerId peer) override;
    void flush() override;

    // The UDP port it listens on (for a host made on port 0, tests).
    uint16_t port() const;

private:
    explicit EnetTransport(_ENetHost* host);
    PeerId adopt(_ENetPeer* peer);

    _ENetHost* host_;
    std::map<PeerId, _ENetPeer*> peers_;
    PeerId nextId_ = 1;
};

// ENet is initialised once for the process, on first use.
void initialiseEnet();

} // namespace net
