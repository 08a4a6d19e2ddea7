/*
 * Runs one network session on behalf of the round's screen. host() or join() opens it; update()
 * then polls it, turns its events into messages and tells the caller through the returned Action
 * whether to show the round or go back to the menu. startRound() only asks the session for a
 * round: the screen sets one up when the ROUND_START event arrives. Both leave() and the events
 * that finish a session go through end(), after which update(), nextRound() and leave() do nothing
 * until another session is opened.
 */
#include "program/networkplay.h"

#include <unistd.h>

#include <climits>

#include "core/buildid.h"
#include "core/format.h"
#include "core/logger.h"
#include "net/discovery.h"
#include "net/lineup.h"
#include "net/session.h"
#include "net/transport.h"
#include "platform/perf.h"
#include "scene/levels.h"
#include "scene/roundbuilder.h"
#include "scene/wormpalette.h"
#include "screens/gamestate.h"

namespace {

std::string machineName()
{
    // gethostname() may leave a truncated name unterminated; the extra zeroed byte, which it is
    // not told about, ends the string.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0')
        return "Orbivex";
    return name;
}

net::NetConfig config(int people)
{
    net::NetConfig c;
    c.buildId = buildId();
    c.machineName = net::sanitizeName(machineName());
    c.people = people;
    return c;
}

} // namespace

NetworkPlay::NetworkPlay(GameState& round, int people, int computers, int skill)
    : round_(&round), people_(people), computers_(computers), skill_(skill), choice_(static_cast<uint32_t>(cycleCounter()))
{
}

NetworkPlay::~NetworkPlay()
{
    // This may call into round_, so the round's screen must outlive this object.
    leave();
}

bool NetworkPlay::hosting() const
{
    return session_ && session_->isHost();
}

bool NetworkPlay::host(uint16_t port, bool autoStart, std::string& error)
{
    try {
        session_ = net::NetSession::host(config(people_), port);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    autoStart_ = autoStart;
    port_ = port;
    net::DiscoveryAnswer answer;
    answer.name = config(people_).machineName;
    answer.people = static_cast<uint8_t>(people_);
    answer.buildId = buildId();
    answer.port = port;
    responder_ = std::make_unique<net::DiscoveryResponder>(answer);
    advertisedName_ = answer.name;
    // No time is passed in here, so the message's display time counts from the last update().
    say(strFormat("Hosting on port %u: waiting for others to join", static_cast<unsigned>(port)), now_);
    return true;
}

bool NetworkPlay::join(const std::string& address, uint16_t defaultPort, std::string& error)
{
    try {
        session_ = net::NetSession::join(config(people_), address, defaultPort);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    say("Joining " + address + " ...", now_);
    return true;
}

void NetworkPlay::say(const std::string& text, double now)
{
    message_ = text;
    messageUntil_ = now + MESSAGE_SECONDS;
    FileLogger::instance().log(Logger::INFO, "net: " + text);
}

void NetworkPlay::startRound()
{
    const uint32_t seed = static_cast<uint32_t>(cycleCounter());
    // The cast drops the fraction: with 5 levels, a draw of 0.5 gives 2.5 and so level 2.
    const uint8_t level = static_cast<uint8_t>(choice_.uniform() * LEVEL_COUNT);
    session_->startRound(seed, level, computers_, skill_);
    // A round begun by hand through nextRound() sets this too, so the automatic start won't fire
    // on top of it.
    started_ = true;
}

void NetworkPlay::nextRound(double now)
{
    if (!session_)
        return;
    if (session_->isHost())
        startRound();
    else
        say("The host starts the next round", now);
}

NetworkPlay::Action NetworkPlay::update(double now)
{
    now_ = now;
    if (!session_)
        return STAY;
    session_->poll();
    if (responder_)
        responder_->poll();
    Action action = STAY;
    net::NetEvent event;
    // session_ is tested on each pass because handle() may have ended the session, which destroys
    // it along with its remaining events.
    while (session_ && session_->nextEvent(event)) {
        const Action a = handle(event, now);
        // STAY never replaces an earlier answer, but a later event's answer does: ROUND_START
        // followed by HOST_GONE in the same update returns BACK_TO_MENU.
        if (a != STAY)
            action = a;
    }
    // Each PEER_JOINED renews joinedAt_, so the wait counts from the latest arrival, not the
    // first.
    if (session_ && autoStart_ && !started_ && joinedAt_ >= 0.0 && now - joinedAt_ >= AUTO_START_SECONDS)
        startRound();
    return action;
}

NetworkPlay::Action NetworkPlay::handle(const net::NetEvent& event, double now)
{
    switch (event.type) {
    case net::NetEvent::JOINED:
        say(event.machine == 0 ? "Hosting" : "Joined the game: the host starts the round", now);
        return STAY;
    case net::NetEvent::PEER_JOINED:
        say(event.name + " joined", now);
        joinedAt_ = now;
        return STAY;
    case net::NetEvent::PEER_LEFT:
        say((event.name.empty() ? std::string("A machine") : event.name) + " left the game", now);
        return STAY;
    case net::NetEvent::LOBBY_CHANGED:
        return STAY;
    case net::NetEvent::ROUND_START:
        round_->newNetworkGame(*session_);
        return SHOW_ROUND;
    case net::NetEvent::DESYNC:
        FileLogger::instance().log(Logger::WTF, "net: " + event.message);
        say("The game went out of step with the others: " + event.message, now);
        return STAY;
    case net::NetEvent::REFUSED:
    case net::NetEvent::CONNECTION_FAILED:
    case net::NetEvent::HOST_GONE:
        say(event.message.empty() ? std::string("The network game ended") : event.message, now);
        end();
        return BACK_TO_MENU;
    }
    return STAY;
}

void NetworkPlay::end()
{
    // The round was handed a reference to *session_, so it has to let go before the session is
    // destroyed below.
    round_->leaveNetworkGame();
    responder_.reset();
    session_.reset();
}

std::vector<ColouredText> NetworkPlay::lobbyLine(bool colourBlindSafe) const
{
    std::vector<ColouredText> line;
    if (!session_)
        return line;
    const vec3 white(1.0f, 1.0f, 1.0f);
    const int people = net::peopleIn(session_->lobby());
    for (const net::LobbyRow& row : net::lobbyRows(session_->lobby(), session_->localMachine())) {
        std::string who = row.name;
        if (row.host || row.you)
            who += row.host && row.you ? " (host, you)" : row.host ? " (host)" : " (you)";
        // Two machines read like "In the game: alpha (host, you): red, blue; beta: green", with
        // the names in white and each colour's name in that colour.
        line.push_back({(line.empty() ? "In the game: " : "; ") + who + ": ", white});
        for (size_t i = 0; i < row.colours.size(); ++i) {
            if (i > 0)
                line.push_back({", ", white});
            const int worm = row.colours[i];
            line.push_back({shownWormColourName(worm, people, colourBlindSafe),
                            shownWormColour(worm, people, colourBlindSafe)});
        }
    }
    return line;
}

void NetworkPlay::leave()
{
    // Makes a second call harmless, such as the destructor's after an explicit leave().
    if (!session_)
        return;
    // Must come before end(), which destroys the session.
    session_->leave();
    end();
}
