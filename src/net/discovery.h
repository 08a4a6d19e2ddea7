// Finding games on the local network. A host runs a DiscoveryResponder: it
// answers queries on DISCOVERY_PORT with its name, people, version and game
// port. A machine looking for games broadcasts a query with a
// DiscoveryProbe and collects the answers over the next frames. Both use
// non-blocking UDP sockets: poll them once a frame.
#pragma once

#include "net/wire.h"

#include <cstdint>
#include <string>
#include <vector>

namespace net {

constexpr uint16_t DISCOVERY_PORT = 27950;

class DiscoveryResponder {
public:
    // Listens on `port` (0: any free port, for tests). A port that cannot
    // be had is logged and leaves a responder that answers nothing: the
    // game can still be joined by its address.
    DiscoveryResponder(const DiscoveryAnswer& answer, uint16_t port = DISCOVERY_PORT);
    ~DiscoveryResponder();
    DiscoveryResponder(const DiscoveryResponder&) = delete;
    DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

    // What the next answers say (the number of people changes as machines join).
    void setAnswer(const DiscoveryAnswer& answer) { answer_ = answer; }
    // Answers the queries that came; anything else is ignored.
    void poll();

    bool listening() const { return socket_ >= 0; }
    uint16_t port() const { return port_; }

    // Answers a second at most: a flood of queries gets no flood back.
    static constexpr int ANSWERS_PER_SECOND = 50;

private:
    DiscoveryAnswer answer_;
    int socket_ = -1;
    uint16_t port_ = 0;
    uint64_t secondStart_ = 0;
    int answered_ = 0;
};

struct FoundGame {
    std::string host;     // the IPv4 address that answered
    DiscoveryAnswer answer;
    std::string address() const { return host + ":" + std::to_string(answer.port); }
};

class DiscoveryProbe {
public:
    // Queries go to the broadcast address on `port`, or to `target` (an
    // IPv4 address; tests use 127.0.0.1).
    explicit DiscoveryProbe(uint16_t port = DISCOVERY_PORT, const std::string& target = "255.255.255.255");
    ~DiscoveryProbe();
    DiscoveryProbe(const DiscoveryProbe&) = delete;
    DiscoveryProbe& operator=(const DiscoveryProbe&) = delete;

    // Sends a query (again: the list keeps what was found).
    void query();
    // Reads the answers that came.
    void poll();
    // Every game that answered, once each, in the order they answered.
    const std::vector<FoundGame>& found() const { return found_; }

private:
    int socket_ = -1;
    uint16_t port_;
    std::string target_;
    std::vector<FoundGame> found_;
};

} // namespace net
