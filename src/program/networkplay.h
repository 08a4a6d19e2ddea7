// A network game as the Game runs it: the session with the other machines
// (net/session.h), the rounds it starts on the round screen, and what the
// player is told. Nothing of it exists until a player hosts or joins.
//
// The host decides: it starts every round (Return, or by itself with
// --host once another machine has joined and 3 s have passed), with a seed
// and a level of its choosing and the computer worms of its settings. A
// machine that joins plays the rounds it is sent. When the host leaves or
// is lost, or the host refuses the join, the game goes back to the menu and
// says why; a machine whose round went out of step with the others stops
// that round and says so.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/random.h"
#include "math/vec3.h"

class GameState;
namespace net {
class DiscoveryResponder;
class NetSession;
struct NetEvent;
}

// A piece of a line on the screen in its own colour.
struct ColouredText {
    std::string text;
    vec3 colour;
};

class NetworkPlay {
public:
    // What the Game should show after an update.
    enum Action { STAY, SHOW_ROUND, BACK_TO_MENU };
    // How long a message stays on the screen.
    static constexpr double MESSAGE_SECONDS = 6.0;
    // --host: the first round starts this long after another machine joined.
    static constexpr double AUTO_START_SECONDS = 3.0;

    // people: this machine's players; computers: the computer worms a host
    // adds to each round.
    NetworkPlay(GameState& round, int people, int computers, int skill = 1);
    ~NetworkPlay();
    NetworkPlay(const NetworkPlay&) = delete;
    NetworkPlay& operator=(const NetworkPlay&) = delete;

    // False with the reason (a port in use, an address that does not parse).
    bool host(uint16_t port, bool autoStart, std::string& error);
    // An address without a port goes to defaultPort.
    bool join(const std::string& address, uint16_t defaultPort, std::string& error);
    bool active() const { return session_ != nullptr; }
    bool hosting() const;
    // What a host's game is called in the LAN search (empty otherwise) and its port.
    const std::string& advertisedName() const { return advertisedName_; }
    uint16_t port() const { return port_; }

    // Once a frame, `now` in seconds.
    Action update(double now);
    // Return in a round: the host starts the next one; elsewhere it says
    // that the host decides.
    void nextRound(double now);
    // Says goodbye to the others and ends the session.
    void leave();

    // Who is in the game before a round, each machine with the colours its
    // worms will have, each colour name in its colour ("In the game: box
    // (host, you): Cyan, Pink; vm: Green"), in the palette shown; empty
    // outside a network game.
    std::vector<ColouredText> lobbyLine(bool colourBlindSafe = false) const;

    // The latest message and whether it is still to be shown at `now`.
    bool showsMessage(double now) const { return !message_.empty() && now < messageUntil_; }
    const std::string& message() const { return message_; }

private:
    Action handle(const net::NetEvent& event, double now);
    void say(const std::string& text, double now);
    void startRound();
    void end();

    GameState* round_ = nullptr;
    int people_ = 1;
    int computers_ = 0;
    int skill_ = 1;
    std::unique_ptr<net::NetSession> session_;
    // A host answers the LAN search of the NETWORK screen.
    std::unique_ptr<net::DiscoveryResponder> responder_;
    uint16_t port_ = 0;
    std::string advertisedName_;
    bool autoStart_ = false;
    double joinedAt_ = -1.0; // when another machine joined, for --host
    bool started_ = false;
    Random choice_;
    std::string message_;
    double messageUntil_ = 0.0;
    double now_ = 0.0;
};
