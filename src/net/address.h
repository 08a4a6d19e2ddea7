// The address a player types to join a game: a host name or IPv4 address,
// optionally followed by ":port" ("box", "192.168.1.20:27961").
#pragma once

#include <cstdint>
#include <string>

namespace net {

struct NetAddress {
    std::string host;
    uint16_t port = 0;
    std::string text() const { return host + ":" + std::to_string(port); }
};

struct AddressParse {
    NetAddress address;
    std::string error;   // for the player; empty when the address is good
    bool ok() const { return error.empty(); }
};

// Spaces around it are ignored; without a port, `defaultPort` is taken.
AddressParse parseAddress(const std::string& typed, uint16_t defaultPort);

} // namespace net
