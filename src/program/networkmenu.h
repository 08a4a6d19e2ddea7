// The NETWORK screen's items: host a game, join one, and type the address
// of a game to join. The Game runs them (Game::onMenuAction); the games the
// LAN search found and the address typed live here, so that the items can
// say what a press would do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/menuaction.h"

namespace net {
class DiscoveryProbe;
struct FoundGame;
}

// What the NETWORK screen knows: the games found on the local network and
// the address the player typed.
class NetworkChoices {
public:
    // At most this many characters are typed.
    static constexpr size_t MAX_ADDRESS = 60;
    // How often the LAN search asks again while the screen shows.
    static constexpr double QUERY_SECONDS = 2.0;

    NetworkChoices();
    // Searches on another port, or asks one address instead of the whole
    // local network (tests).
    NetworkChoices(uint16_t searchPort, const std::string& searchTarget);
    ~NetworkChoices();

    // While the screen shows: asks the local network for games now and then
    // and collects the answers. `now` in seconds.
    void search(double now);
    // The game this machine hosts answers the search too: it is left out
    // of the list (an empty name: none).
    void setOwnGame(const std::string& name, uint16_t port);
    // The games found, as "name (n people)" for the JOIN item.
    int foundCount() const;
    std::string foundName(int i) const;
    std::string foundAddress(int i) const;
    // The found game JOIN would join; steps with Left and Right.
    int chosen() const { return chosen_; }
    void step(int direction);

    // Typing: Return ends it, Escape restores the old address, Backspace
    // takes a character back; printable characters are added.
    bool typing() const { return typing_; }
    void startTyping();
    void type(int key, int unicode);
    const std::string& address() const { return address_; }
    void setAddress(const std::string& address) { address_ = address; }

    // The address JOIN goes to: the typed one, else the chosen found game;
    // empty when there is neither.
    std::string joinTarget() const;

private:
    // The games found, but this machine's own.
    std::vector<const net::FoundGame*> others() const;

    std::unique_ptr<net::DiscoveryProbe> probe_;
    uint16_t searchPort_;
    std::string searchTarget_;
    std::string ownName_;
    uint16_t ownPort_ = 0;
    double lastQuery_ = -1e9;
    int chosen_ = 0;
    bool typing_ = false;
    std::string address_;
    std::string beforeTyping_;
};

class HostGameAction : public MenuAction {};

class JoinGameAction : public MenuAction {
public:
    explicit JoinGameAction(const NetworkChoices& choices) : choices_(&choices) {}
    std::string text() const override;

private:
    const NetworkChoices* choices_;
};

class AddressAction : public MenuAction {
public:
    explicit AddressAction(const NetworkChoices& choices) : choices_(&choices) {}
    std::string text() const override;

private:
    const NetworkChoices* choices_;
};
