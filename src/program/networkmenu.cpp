/*
 * Holds what the player can join: a typed address, which takes precedence, and a position in the
 * list of games the LAN search found. search() drives the probe, sending queries and collecting
 * answers, and the list is filtered afresh from it on each request. An index or count is therefore
 * good only until the next search() or setOwnGame().
 */
#include "program/networkmenu.h"

#include <SDL.h>

#include "core/logger.h"
#include "net/discovery.h"

NetworkChoices::NetworkChoices() : NetworkChoices(net::DISCOVERY_PORT, "255.255.255.255") {}

NetworkChoices::NetworkChoices(uint16_t searchPort, const std::string& searchTarget)
    : searchPort_(searchPort), searchTarget_(searchTarget)
{
}

// Defined here because destroying probe_ needs the complete DiscoveryProbe, which the header only
// declares.
NetworkChoices::~NetworkChoices() = default;

void NetworkChoices::search(double now)
{
    if (!probe_) {
        try {
            probe_ = std::make_unique<net::DiscoveryProbe>(searchPort_, searchTarget_);
        } catch (const std::exception& e) {
            // No search, but a typed address still joins.
            FileLogger::instance().log(Logger::WTF, std::string("net: cannot search the local network: ") + e.what());
            lastQuery_ = 1e300;
            return;
        }
    }
    // lastQuery_ starts at -1e9, so the first call asks at once.
    if (now - lastQuery_ >= QUERY_SECONDS) {
        probe_->query();
        lastQuery_ = now;
    }
    probe_->poll();
}

void NetworkChoices::setOwnGame(const std::string& name, uint16_t port)
{
    ownName_ = name;
    ownPort_ = port;
}

std::vector<const net::FoundGame*> NetworkChoices::others() const
{
    // These point into the probe's own list: use them at once, never across a search().
    std::vector<const net::FoundGame*> games;
    if (!probe_)
        return games;
    // Name and port must both match, so a second game on this machine under another port stays
    // listed.
    for (const net::FoundGame& game : probe_->found())
        if (ownName_.empty() || game.answer.name != ownName_ || game.answer.port != ownPort_)
            games.push_back(&game);
    return games;
}

int NetworkChoices::foundCount() const
{
    return static_cast<int>(others().size());
}

std::string NetworkChoices::foundName(int i) const
{
    const net::FoundGame& game = *others().at(static_cast<size_t>(i));
    const int people = game.answer.people;
    return game.answer.name + " (" + std::to_string(people) + (people == 1 ? " person)" : " people)");
}

std::string NetworkChoices::foundAddress(int i) const
{
    return others().at(static_cast<size_t>(i))->address();
}

void NetworkChoices::step(int direction)
{
    const int n = foundCount();
    // Adding n before the second % wraps negative steps: with n = 3, chosen_ = 0 and direction -1,
    // (-1 + 3) % 3 = 2. An empty list would divide by zero.
    if (n > 0)
        chosen_ = ((chosen_ + direction) % n + n) % n;
}

void NetworkChoices::startTyping()
{
    typing_ = true;
    beforeTyping_ = address_;
}

void NetworkChoices::type(int key, int unicode)
{
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        // address_ was edited in place, so Return has nothing to copy; left empty, it makes
        // joinTarget() turn to the found games.
        typing_ = false;
    } else if (key == SDLK_ESCAPE) {
        typing_ = false;
        address_ = beforeTyping_;
    } else if (key == SDLK_BACKSPACE) {
        if (!address_.empty())
            address_.pop_back();
    } else if (unicode > 0x20 && unicode < 0x7F && address_.size() < MAX_ADDRESS) {
        // A host name, an IPv4 address and a port: printable ASCII, no spaces.
        address_.push_back(static_cast<char>(unicode));
    }
}

std::string NetworkChoices::joinTarget() const
{
    if (!address_.empty())
        return address_;
    if (chosen_ < foundCount())
        return foundAddress(chosen_);
    return std::string();
}

std::string JoinGameAction::text() const
{
    if (!choices_->address().empty())
        return ": " + choices_->address();
    const int n = choices_->foundCount();
    if (n == 0)
        return ": no game found yet";
    const std::string name = choices_->foundName(choices_->chosen() < n ? choices_->chosen() : 0);
    return n > 1 ? ": < " + name + " >" : ": " + name;
}

std::string AddressAction::text() const
{
    return choices_->address() + (choices_->typing() ? "_" : "");
}
