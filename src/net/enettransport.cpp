/*
 * Carries the game's packets over an ENet host that either listens or holds one outgoing
 * connection. Each peer gets a number when adopted; it is stored in the ENet peer and is the key
 * of the map that sending and disconnecting use. Polling services the host and translates ENet's
 * events, one per call, so the caller repeats it until it returns false. A peer missing from the
 * map counts as gone, even while ENet is still finishing with it.
 */
#include "net/enettransport.h"

#include "core/format.h"
#include "net/wire.h"

#include <enet/enet.h>

#include <chrono>
#include <cstdlib>
#include <mutex>

namespace net {

namespace {

// A host keeps room for every machine and a few more (refused, or not
// yet introduced).
constexpr size_t HOST_PEERS = 2 * MAX_MACHINES;
constexpr enet_uint32 TIMEOUT_MIN_MS = 2000;
constexpr enet_uint32 TIMEOUT_MAX_MS = 5000;
constexpr int GOODBYE_MS = 250;

// A null data pointer reads as 0. Ids start at 1, so 0 can stand for a peer without one.
PeerId idOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }

} // namespace

void initialiseEnet()
{
    static std::once_flag once;
    // An exception leaves the flag unset, so a later call tries again.
    std::call_once(once, [] {
        if (enet_initialize() != 0)
            throw NetError("ENet could not start: network play is not available.");
        std::atexit(enet_deinitialize);
    });
}

EnetTransport::EnetTransport(ENetHost* host) : host_(host) {}

std::unique_ptr<EnetTransport> EnetTransport::listen(uint16_t port)
{
    initialiseEnet();
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    ENetHost* host = enet_host_create(&address, HOST_PEERS, CHANNEL_COUNT, 0, 0);
    if (!host)
        throw NetError(strFormat("Cannot host on UDP port %u: another program may be using it.", port));
    return std::unique_ptr<EnetTransport>(new EnetTransport(host));
}

std::unique_ptr<EnetTransport> EnetTransport::connect(const NetAddress& target)
{
    initialiseEnet();
    ENetAddress address;
    if (enet_address_set_host(&address, target.host.c_str()) != 0)
        throw NetError("Cannot find the host \"" + target.host + "\".");
    address.port = target.port;
    ENetHost* host = enet_host_create(nullptr, 1, CHANNEL_COUNT, 0, 0);
    if (!host)
        throw NetError("Cannot open a network socket to join a game.");
    // Owned from here on, so the throw below still destroys the host.
    std::unique_ptr<EnetTransport> transport(new EnetTransport(host));
    ENetPeer* peer = enet_host_connect(host, &address, CHANNEL_COUNT, 0);
    if (!peer)
        throw NetError("Cannot connect to " + target.text() + ".");
    // Adopted before the connection is up, so that poll finds the id on the peer and reports
    // CONNECTED with it instead of adopting it again.
    transport->adopt(peer);
    return transport;
}

EnetTransport::~EnetTransport()
{
    // Packets already queued go out before the goodbye.
    for (const auto& [id, peer] : peers_)
        enet_peer_disconnect_later(peer, 0);
    // Services until every peer said goodbye or the time is up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(GOODBYE_MS);
    ENetEvent event;
    size_t connected = 0;
    // Counts ENet's own peers rather than the map, because those passed to disconnect earlier may
    // still be closing.
    for (size_t i = 0; i < host_->peerCount; ++i)
        connected += host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED;
    while (connected > 0 && std::chrono::steady_clock::now() < end) {
        if (enet_host_service(host_, &event, 10) <= 0)
            continue;
        // A received packet belongs to the receiver and must be freed even though nobody reads it.
        if (event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
        else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
            --connected;
    }
    enet_host_destroy(host_);
}

PeerId EnetTransport::adopt(ENetPeer* peer)
{
    const PeerId id = nextId_++;
    peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    enet_peer_timeout(peer, 0, TIMEOUT_MIN_MS, TIMEOUT_MAX_MS);
    peers_[id] = peer;
    return id;
}

bool EnetTransport::poll(TransportEvent& event)
{
    ENetEvent e;
    while (enet_host_service(host_, &e, 0) > 0) {
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
            event.type = TransportEvent::CONNECTED;
            // Ours when we connected; a new peer when it connected to us.
            event.peer = e.peer->data ? idOf(e.peer) : adopt(e.peer);
            event.bytes.clear();
            return true;
        case ENET_EVENT_TYPE_RECEIVE: {
            // disconnect takes the id out of the map at once, so packets that still arrive from
            // that peer are freed unread.
            const bool known = e.peer->data && peers_.count(idOf(e.peer));
            if (known) {
                event.type = TransportEvent::RECEIVED;
                event.peer = idOf(e.peer);
                event.bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
            }
            enet_packet_destroy(e.packet);
            if (known)
                return true;
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const PeerId id = e.peer->data ? idOf(e.peer) : 0;
            // Nothing is erased for a peer already dropped by disconnect, so the caller gets no
            // DISCONNECTED for its own request.
            const bool known = id != 0 && peers_.erase(id) > 0;
            // ENet reuses its peers; a leftover id would make the next connection in this place
            // look already adopted.
            e.peer->data = nullptr;
            if (known) {
                event.type = TransportEvent::DISCONNECTED;
                event.peer = id;
                event.bytes.clear();
                return true;
            }
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    return false;
}

void EnetTransport::send(PeerId id, Channel channel, const uint8_t* data, size_t size)
{
    const auto it = peers_.find(id);
    if (it == peers_.end())
        return;
    const enet_uint32 flags = channel == Channel::RELIABLE ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data, size, flags);
    // ENet takes over the packet only when the send succeeds; otherwise it must be freed here.
    if (packet && enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0)
        enet_packet_destroy(packet);
}

void EnetTransport::disconnect(PeerId id)
{
    const auto it = peers_.find(id);
    if (it == peers_.end())
        return;
    enet_peer_disconnect_later(it->second, 0);
    peers_.erase(it);
}

void EnetTransport::flush() { enet_host_flush(host_); }

uint16_t EnetTransport::port() const { return host_->address.port; }

} // namespace net
