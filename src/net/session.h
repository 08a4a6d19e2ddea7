// A network game as the rest of the game sees it: host or join, then poll
// once a frame and feed the round from it. Nothing of it exists, and no
// socket is opened, unless a player hosts or joins.
//
// Quick reference
//
//   auto net = NetSession::host(config, port);          // or NetSession::join(config, "box:27960");
//                                                        // both throw NetError with the player's message
//   every frame:
//       net->poll();
//       NetEvent e; while (net->nextEvent(e)) { ... }   // joined, lobby, round start, left, desync, host gone
//   host, when the players are ready (first and every next round):
//       net->startRound(seed, level, computers);        // every machine gets ROUND_START
//   in a round (ticks count from 0 at each ROUND_START), for each tick T
//   the fixed-tick loop wants to run:
//       net->submitLocalCommands(T, commands);          // this machine's worms (by slot; isLocalSlot)
//       int8_t all[MAX_WORMS];
//       if (!net->commandsFor(T, all)) break;           // not in yet: draw, try again next frame
//       run tick T with all[]: NONE/LEFT/RIGHT/BOTH; GONE kills the worm where it
//           is; a computer worm reads NONE and asks its own pilot
//       net->reportHash(T, round.hash());
//   leaving: net->leave() (the destructor does it too)
//
// Around it, for the NETWORK screen: DiscoveryResponder (the host answers LAN
// searches) and DiscoveryProbe (the Join list) in discovery.h, parseAddress
// for the typed address in address.h, lobbyRows for the list of machines
// and their colours in lineup.h.
//
// Events (NetEvent::type):
//   JOINED             this machine was accepted; `machine` is its number (host: 0)
//   REFUSED            the host refused; `message` says why, naming both versions
//   CONNECTION_FAILED  nobody answered at the address; `message`
//   LOBBY_CHANGED      who is in the game changed: lobby()
//   PEER_JOINED        (host) `machine` called `name` joined
//   PEER_LEFT          `machine` left or dropped; in a round its worms are GONE from `tick`
//   ROUND_START        round() holds round number, seed, level, line-up
//   DESYNC             two machines' rounds went apart at `tick`: `desync` holds
//                      both machines and their hashes; `message`. The round is
//                      over: commandsFor() stays false
//   HOST_GONE          the host left or was lost; `message`; back to the menu
//
// Commands travel unreliably and repeat until acknowledged; everything else
// travels on ENet's reliable ordered channel. Every packet from a peer is
// rate-limited, decoded with checks, and checked against the round (tick
// window, worms the sender steers) before it counts; drops are logged.
#pragma once

#include "net/hashcheck.h"
#include "net/lockstep.h"
#include "net/peerguard.h"
#include "net/transport.h"
#include "net/wire.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

namespace net {

constexpr uint16_t DEFAULT_PORT = 27960;

struct NetConfig {
    std::string buildId;       // only the same build plays together
    std::string machineName;   // shown to the others (sanitizeName applies)
    int people = 1;            // this machine's players, 1 to 4
};

struct NetEvent {
    enum Type { JOINED, REFUSED, CONNECTION_FAILED, LOBBY_CHANGED, PEER_JOINED, PEER_LEFT, ROUND_START, DESYNC, HOST_GONE };
    Type type = LOBBY_CHANGED;
    uint8_t machine = 0;
    std::string name;
    uint32_t tick = 0;
    Desync desync;
    std::string message;
};

class NetSession {
public:
    // Hosts on UDP `port` of every interface; NetError when it cannot.
    static std::unique_ptr<NetSession> host(const NetConfig& config, uint16_t port);
    // Joins the game at "name-or-ip[:port]"; NetError for an address that
    // does not parse or resolve. Whether anybody answers comes as an event.
    static std::unique_ptr<NetSession> join(const NetConfig& config, const std::string& address,
                                            uint16_t defaultPort = DEFAULT_PORT);

    // Over any transport (the simulated network in tests). A joining
    // session's transport is already connecting to the host; `hostAddress`
    // names it in messages.
    NetSession(const NetConfig& config, std::unique_ptr<Transport> transport, bool hosting,
               std::string hostAddress = "the host");
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // Reads what arrived and sends what is due; never waits. poll() reads
    // the steady clock, poll(nowMs) takes the time (tests).
    void poll();
    void poll(uint64_t nowMs);
    bool nextEvent(NetEvent& event);

    // Host: starts the next round with everybody in the lobby and up to
    // `computers` computer worms (eight worms at most in all).
    void startRound(uint32_t seed, uint8_t level, int computers, int skill = 1);

    bool inRound() const { return lockstep_ != nullptr && !desynced_; }
    const RoundStart& round() const { return round_; }
    bool isLocalSlot(int slot) const { return lockstep_ && lockstep_->isLocalSlot(slot); }
    void submitLocalCommands(uint32_t tick, const int8_t commands[MAX_WORMS]);
    bool commandsFor(uint32_t tick, int8_t out[MAX_WORMS]);
    void reportHash(uint32_t tick, uint64_t hash);
    int inputDelay() const { return lockstep_ ? lockstep_->inputDelay() : MIN_INPUT_DELAY; }

    // Says goodbye to the others (the host's goodbye ends the game for all).
    void leave();

    bool isHost() const { return hosting_; }
    // This machine's number: 0 for the host, 1 to 7 once a joiner is accepted.
    int localMachine() const { return localMachine_; }
    const Lobby& lobby() const { return lobby_; }

    struct Traffic {
        uint64_t bytesSent = 0;
        uint64_t packetsSent = 0;
        uint64_t bytesReceived = 0;
        uint64_t packetsReceived = 0;
        uint64_t packetsDropped = 0;
    };
    const Traffic& traffic() const { return traffic_; }

private:
    struct Peer {
        explicit Peer(const std::string& name) : guard(name) {}
        int machine = -1;   // -1 until welcomed
        std::string name;
        int people = 0;
        PeerGuard guard;
        // Round trip: smoothed and its variation, as TCP keeps them.
        double roundTrip = 0.0;
        double roundTripVariation = 0.0;
        bool measured = false;
        uint32_t heardSentMs = 0;   // the peer's last timestamp
        uint64_t heardAt = 0;       // when it came
        uint64_t sentAt = 0;
        uint64_t newsSent = UINT64_MAX;
        bool everSent = false;
    };

    void handle(const TransportEvent& event);
    void handleMessage(PeerId id, Peer& peer, const Message& message);
    void hostHandle(PeerId id, Peer& peer, const Message& message);
    void joinerHandle(PeerId id, Peer& peer, const Message& message);
    void handleCommands(Peer& peer, const Commands& commands);
    void welcome(PeerId id, Peer& peer, const Hello& hello);
    void machineGone(PeerId id, Peer& peer);
    void beginRound(const RoundStart& round);
    // Tells every machine but `from` (the one that told us, -1: none).
    void raiseDesync(const Desync& desync, int from);
    void sendDue();
    void adaptInputDelay();
    void send(PeerId id, Channel channel, const Message& message);
    void broadcast(Channel channel, const Message& message);
    void push(NetEvent event);
    Lobby lobbyWithHost() const;
    int freeMachineNumber() const;

    NetConfig config_;
    std::unique_ptr<Transport> transport_;
    bool hosting_;
    std::string hostAddress_;
    int localMachine_;
    uint64_t now_ = 0;
    std::map<PeerId, Peer> peers_;
    std::deque<NetEvent> events_;
    Lobby lobby_;
    RoundStart round_;
    uint32_t roundNumber_ = 0;
    std::unique_ptr<Lockstep> lockstep_;
    std::unique_ptr<HashCheck> hashCheck_;
    bool desynced_ = false;
    bool left_ = false;
    bool refused_ = false;
    bool hostGone_ = false;
    uint64_t delayLowerSince_ = 0;
    Traffic traffic_;
    std::vector<uint8_t> buffer_;
};

} // namespace net
