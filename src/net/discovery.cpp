/*
 * Lets games on the local network find each other over plain UDP datagrams, apart from the ENet
 * connections. One side sends a query; the other decodes it and returns its current answer to the
 * sender's address; the first then files that answer under the game's address. Polling reads what
 * is waiting and returns without blocking. A socket that could not be opened leaves socket_ at -1,
 * and querying and polling then do nothing.
 */
#include "net/discovery.h"

#include "core/format.h"
#include "core/logger.h"
#include "net/enettransport.h"

#include <enet/enet.h>

#include <chrono>

namespace net {

namespace {

uint64_t steadyMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Port 0 lets the system pick a free port. The socket is closed again when the bind fails, so the
// caller owns one only when the result is not ENET_SOCKET_NULL.
ENetSocket openSocket(uint16_t port, bool broadcast)
{
    initialiseEnet();
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL)
        return ENET_SOCKET_NULL;
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
    if (broadcast)
        enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (enet_socket_bind(socket, &address) != 0) {
        enet_socket_destroy(socket);
        return ENET_SOCKET_NULL;
    }
    return socket;
}

void sendTo(ENetSocket socket, const ENetAddress& to, const std::vector<uint8_t>& bytes)
{
    ENetBuffer buffer;
    buffer.data = const_cast<uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    enet_socket_send(socket, &to, &buffer, 1);
}

// One datagram if one is waiting: its size, 0 when none, -1 on error.
int receiveFrom(ENetSocket socket, ENetAddress& from, uint8_t* data, size_t capacity)
{
    ENetBuffer buffer;
    buffer.data = data;
    buffer.dataLength = capacity;
    return enet_socket_receive(socket, &from, &buffer, 1);
}

} // namespace

DiscoveryResponder::DiscoveryResponder(const DiscoveryAnswer& answer, uint16_t port) : answer_(answer)
{
    const ENetSocket socket = openSocket(port, false);
    if (socket == ENET_SOCKET_NULL) {
        FileLogger::instance().log(Logger::WTF,
                                   strFormat("net: cannot answer LAN searches on UDP port %u: this game can be "
                                             "joined by its address only",
                                             port));
        return;
    }
    socket_ = socket;
    ENetAddress bound;
    // Asks for the port really bound, since the one requested may be 0.
    port_ = enet_socket_get_address(socket, &bound) == 0 ? bound.port : port;
}

DiscoveryResponder::~DiscoveryResponder()
{
    if (socket_ >= 0)
        enet_socket_destroy(socket_);
}

void DiscoveryResponder::poll()
{
    if (socket_ < 0)
        return;
    // The spare byte keeps a datagram longer than MAX_PACKET_SIZE from reaching decode cut to
    // exactly that size.
    uint8_t data[MAX_PACKET_SIZE + 1];
    ENetAddress from;
    int size = 0;
    std::vector<uint8_t> reply;
    while ((size = receiveFrom(socket_, from, data, sizeof data)) > 0) {
        const Decoded decoded = decode(data, static_cast<size_t>(size));
        if (!decoded.ok() || !std::holds_alternative<DiscoveryQuery>(decoded.message))
            continue;
        const uint64_t now = steadyMs();
        // A new window opens with the first query that comes a second or more after the last
        // window opened, not on a fixed beat.
        if (now - secondStart_ >= 1000) {
            secondStart_ = now;
            answered_ = 0;
        }
        // Goes on reading so that surplus queries leave the socket: of 60 in one window, 50 are
        // answered and 10 dropped.
        if (answered_ >= ANSWERS_PER_SECOND)
            continue;
        ++answered_;
        encode(answer_, reply);
        sendTo(socket_, from, reply);
    }
}

DiscoveryProbe::DiscoveryProbe(uint16_t port, const std::string& target) : port_(port), target_(target)
{
    const ENetSocket socket = openSocket(0, true);
    if (socket == ENET_SOCKET_NULL)
        FileLogger::instance().log(Logger::WTF, "net: cannot open a socket to look for games on the network");
    else
        socket_ = socket;
}

DiscoveryProbe::~DiscoveryProbe()
{
    if (socket_ >= 0)
        enet_socket_destroy(socket_);
}

void DiscoveryProbe::query()
{
    if (socket_ < 0)
        return;
    ENetAddress to;
    // Takes a numeric address only; with a host name no query goes out.
    if (enet_address_set_host_ip(&to, target_.c_str()) != 0)
        return;
    to.port = port_;
    sendTo(socket_, to, encode(DiscoveryQuery{}));
}

void DiscoveryProbe::poll()
{
    if (socket_ < 0)
        return;
    uint8_t data[MAX_PACKET_SIZE + 1];
    ENetAddress from;
    int size = 0;
    while ((size = receiveFrom(socket_, from, data, sizeof data)) > 0) {
        const Decoded decoded = decode(data, static_cast<size_t>(size));
        const auto* answer = std::get_if<DiscoveryAnswer>(&decoded.message);
        if (!decoded.ok() || !answer)
            continue;
        char ip[64] = {};
        if (enet_address_get_host_ip(&from, ip, sizeof ip) != 0)
            continue;
        FoundGame game{ip, *answer};
        bool known = false;
        // Games are told apart by IP and the game port in the answer, so two games on one machine
        // get two entries. Replacing in place keeps the order of arrival.
        for (FoundGame& f : found_)
            if (f.address() == game.address()) {
                f = game;   // the latest word on its people
                known = true;
            }
        if (!known)
            found_.push_back(game);
    }
}

} // namespace net
