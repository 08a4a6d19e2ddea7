/*
 * Runs one networked game over a transport, either as the host that numbers the machines and
 * starts rounds or as a joiner that follows it. Each poll first drains the transport: a packet
 * passes the peer's rate guard and the decoder before a handler sees it. Poll then adapts the
 * input delay, sends the command packets that are due and flushes. Handlers change the peers, the
 * lobby and the round's lockstep and hash check, and queue events that the game collects with
 * nextEvent. A handler may erase its peer, so a reference to it must not be used afterwards.
 */
#include "net/session.h"

#include "core/format.h"
#include "core/logger.h"
#include "net/address.h"
#include "net/enettransport.h"
#include "net/lineup.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace net {

namespace {

// Between rounds a machine still hears from each peer this often, so that
// the round trip is known when a round starts.
constexpr uint64_t LOBBY_PING_MS = 100;
// Command packets go out at most this often to one peer, and at least
// once a tick while anything is unacknowledged.
constexpr uint64_t MIN_SEND_GAP_MS = 10;
// The input delay shrinks only after the round trip allowed it this long.
constexpr uint64_t DELAY_SHRINK_MS = 2000;

void logInfo(const std::string& message) { FileLogger::instance().log(Logger::INFO, message); }

std::string hashText(uint64_t hash) { return strFormat("%016llx", static_cast<unsigned long long>(hash)); }

} // namespace

std::unique_ptr<NetSession> NetSession::host(const NetConfig& config, uint16_t port)
{
    return std::make_unique<NetSession>(config, EnetTransport::listen(port), true);
}

std::unique_ptr<NetSession> NetSession::join(const NetConfig& config, const std::string& address,
                                             uint16_t defaultPort)
{
    // An address that does not parse throws here, before a connection is begun. A host that never
    // answers shows up later instead, as a CONNECTION_FAILED event.
    const AddressParse parsed = parseAddress(address, defaultPort);
    if (!parsed.ok())
        throw NetError(parsed.error);
    return std::make_unique<NetSession>(config, EnetTransport::connect(parsed.address), false,
                                        parsed.address.text());
}

// localMachine_ stays -1 on a joiner until the Welcome brings its number, and other methods test
// for that to tell whether it was admitted.
NetSession::NetSession(const NetConfig& config, std::unique_ptr<Transport> transport, bool hosting,
                       std::string hostAddress)
    : config_(config),
      transport_(std::move(transport)),
      hosting_(hosting),
      hostAddress_(std::move(hostAddress)),
      localMachine_(hosting ? 0 : -1)
{
    // Name and people are put in order before anything reads them: the host's lobby just below,
    // and later the joiner's Hello, are built from config_.
    config_.machineName = sanitizeName(config_.machineName);
    config_.people = std::clamp(config_.people, 1, MAX_PEOPLE_PER_MACHINE);
    if (hosting_) {
        lobby_ = lobbyWithHost();
        logInfo("net: hosting as " + config_.machineName + ", version " + config_.buildId);
    } else {
        logInfo("net: joining " + hostAddress_ + " as " + config_.machineName + ", version " + config_.buildId);
    }
}

// Harmless after an explicit leave(), which returns at once the second time.
NetSession::~NetSession() { leave(); }

void NetSession::poll()
{
    using namespace std::chrono;
    // The clock starts at zero on the first call and is shared by every session in the process. It
    // is steady, so setting the system time does not disturb the intervals.
    static const steady_clock::time_point start = steady_clock::now();
    poll(static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count()));
}

void NetSession::poll(uint64_t nowMs)
{
    // Time never runs backwards here: after 100, a call with 90 keeps 100. Without this, unsigned
    // differences such as now_ - peer.sentAt would wrap to huge values and make everything look
    // due.
    now_ = std::max(now_, nowMs);
    if (left_)
        return;
    TransportEvent event;
    while (!left_ && transport_->poll(event))
        handle(event);
    if (left_)
        return;
    // This comes after the events so that the delay and the packets use the newest round trips and
    // acknowledgements; the flush follows once everything is queued.
    adaptInputDelay();
    sendDue();
    for (auto& [id, peer] : peers_)
        peer.guard.tick(now_);
    transport_->flush();
}

bool NetSession::nextEvent(NetEvent& event)
{
    if (events_.empty())
        return false;
    event = std::move(events_.front());
    events_.pop_front();
    return true;
}

void NetSession::push(NetEvent event) { events_.push_back(std::move(event)); }

// Encodes into the one shared buffer, overwriting the message before. A broadcast therefore
// encodes once for each peer, and traffic_ counts the bytes each time.
void NetSession::send(PeerId id, Channel channel, const Message& message)
{
    encode(message, buffer_);
    transport_->send(id, channel, buffer_.data(), buffer_.size());
    traffic_.bytesSent += buffer_.size();
    ++traffic_.packetsSent;
}

// Passes over peers that are connected but have no machine number yet, since they are not part of
// the lobby.
void NetSession::broadcast(Channel channel, const Message& message)
{
    for (const auto& [id, peer] : peers_)
        if (peer.machine >= 0)
            send(id, channel, message);
}

// Builds the lobby afresh from peers_, so it has to be called after a peer was numbered or erased,
// not before.
Lobby NetSession::lobbyWithHost() const
{
    Lobby lobby;
    lobby.machines.push_back(LobbyMachine{0, config_.machineName, static_cast<uint8_t>(config_.people)});
    for (const auto& [id, peer] : peers_)
        if (peer.machine >= 0)
            lobby.machines.push_back(
                LobbyMachine{static_cast<uint8_t>(peer.machine), peer.name, static_cast<uint8_t>(peer.people)});
    // The order of peers_ need not be that of the machine numbers, because a number that was given
    // up goes to a later peer.
    std::sort(lobby.machines.begin(), lobby.machines.end(),
              [](const LobbyMachine& a, const LobbyMachine& b) { return a.machine < b.machine; });
    return lobby;
}

// Gives the lowest number not in use, so numbers are reused: with 1 and 3 taken the next is 2.
// Number 0 is the host's. Returns -1 when none is free, which welcome answers with a refusal.
int NetSession::freeMachineNumber() const
{
    for (int machine = 1; machine < MAX_MACHINES; ++machine) {
        bool used = false;
        for (const auto& [id, peer] : peers_)
            used = used || peer.machine == machine;
        if (!used)
            return machine;
    }
    return -1;
}

void NetSession::handle(const TransportEvent& event)
{
    if (event.type == TransportEvent::CONNECTED) {
        auto [it, added] = peers_.try_emplace(event.peer, strFormat("peer %u", event.peer));
        if (!hosting_ && added) {
            // The host is numbered as soon as the connection stands, before it has answered. On a
            // joiner only localMachine_ tells whether the host accepted it, not peer.machine.
            it->second.machine = 0;   // the host
            it->second.name = "the host";
            it->second.guard.rename("the host");
            send(event.peer, Channel::RELIABLE,
                 Hello{config_.buildId, config_.machineName, static_cast<uint8_t>(config_.people)});
        }
        return;
    }
    const auto it = peers_.find(event.peer);
    if (event.type == TransportEvent::DISCONNECTED) {
        if (!hosting_) {
            // After a refusal or the host's Leave the joiner disconnects by itself, and the game
            // has had its event already; the two flags keep a second one from being queued.
            if (!refused_ && !hostGone_) {
                hostGone_ = true;
                NetEvent e;
                // Without a machine number the joiner was never admitted, so this is a failed
                // attempt and not a lost game.
                e.type = localMachine_ < 0 ? NetEvent::CONNECTION_FAILED : NetEvent::HOST_GONE;
                e.message = localMachine_ < 0 ? "Nobody answered at " + hostAddress_ + "."
                                              : "The connection to the host was lost.";
                logInfo("net: " + e.message);
                push(e);
            }
            lockstep_.reset();
            if (it != peers_.end())
                peers_.erase(it);
            return;
        }
        if (it != peers_.end())
            machineGone(it->first, it->second);
        return;
    }
    if (it == peers_.end())
        return;   // from a peer that never connected: nothing to answer
    Peer& peer = it->second;
    ++traffic_.packetsReceived;
    traffic_.bytesReceived += event.bytes.size();
    // The rate is checked before decoding, so that the excess of a flood costs no decoding. Such
    // packets still count as received.
    if (!peer.guard.admit(now_)) {
        ++traffic_.packetsDropped;
        peer.guard.dropped(now_, "more packets than a game sends");
        return;
    }
    const Decoded decoded = decode(event.bytes.data(), event.bytes.size());
    if (!decoded.ok()) {
        ++traffic_.packetsDropped;
        peer.guard.dropped(now_, describe(decoded.error));
        return;
    }
    handleMessage(event.peer, peer, decoded.message);
}

void NetSession::handleMessage(PeerId id, Peer& peer, const Message& message)
{
    // Commands take the same path on both sides; every other message depends on the role. The
    // check for a missing number can only strike on the host, as a joiner numbers its host on
    // connecting.
    if (const auto* commands = std::get_if<Commands>(&message)) {
        if (peer.machine < 0) {
            ++traffic_.packetsDropped;
            peer.guard.dropped(now_, "commands before its hello");
            return;
        }
        handleCommands(peer, *commands);
        return;
    }
    if (hosting_)
        hostHandle(id, peer, message);
    else
        joinerHandle(id, peer, message);
}

void NetSession::handleCommands(Peer& peer, const Commands& commands)
{
    // The round trip, from our own timestamp coming back.
    if (commands.echoMs != 0) {
        // Our timestamp went out as now_ + 1, hence the same + 1 here. Sent at 1000 it reads 1001;
        // if it returns at 1060 after the peer held it for 15 ms, the sample is 1061 - 1001 - 15 =
        // 45 ms.
        const int64_t sample = static_cast<int64_t>(static_cast<uint32_t>(now_ + 1) - commands.echoMs) -
                               commands.echoHeldMs;
        // A sample below zero or of ten seconds and more is ignored, so that one odd timestamp
        // cannot upset the average.
        if (sample >= 0 && sample < 10000) {
            if (!peer.measured) {
                peer.roundTrip = static_cast<double>(sample);
                peer.roundTripVariation = sample / 2.0;
                peer.measured = true;
            } else {
                // The variation is updated first because it measures the distance from the old
                // average. With 45 ms and a variation of 22.5, a sample of 85 gives 0.75 * 22.5 +
                // 0.25 * 40 = 26.875, then an average of 50.
                peer.roundTripVariation = 0.75 * peer.roundTripVariation + 0.25 * std::fabs(peer.roundTrip - sample);
                peer.roundTrip = 0.875 * peer.roundTrip + 0.125 * sample;
            }
        }
    }
    // Kept for sendDue, which echoes the timestamp along with how long it was held. This happens
    // before the round is looked at, so round trips are measured in the lobby too.
    peer.heardSentMs = commands.sentMs;
    peer.heardAt = now_;
    // Between rounds, or a late packet of the last one: timing only.
    if (!lockstep_ || desynced_ || commands.round != round_.round)
        return;
    if (commands.blockCount == 0 && !lockstep_->isParticipant(static_cast<uint8_t>(peer.machine)))
        return;   // a machine that joined during the round, waiting for the next
    const Verdict verdict = lockstep_->receive(static_cast<uint8_t>(peer.machine), commands);
    if (verdict != Verdict::TAKEN) {
        ++traffic_.packetsDropped;
        peer.guard.dropped(now_, describe(verdict));
        return;
    }
    // Reached only for a packet that was taken, so a rejected one cannot change the delay.
    if (!hosting_)
        lockstep_->setInputDelay(commands.inputDelay);
}

void NetSession::hostHandle(PeerId id, Peer& peer, const Message& message)
{
    if (const auto* hello = std::get_if<Hello>(&message)) {
        // Another welcome would give the peer a second machine number and part it from the worms
        // it steers in a running round.
        if (peer.machine >= 0) {
            ++traffic_.packetsDropped;
            peer.guard.dropped(now_, "a second hello");
            return;
        }
        welcome(id, peer, *hello);
        return;
    }
    if (peer.machine < 0) {
        ++traffic_.packetsDropped;
        peer.guard.dropped(now_, "a message before its hello");
        return;
    }
    if (const auto* report = std::get_if<HashReport>(&message)) {
        // A report can arrive after the next round has begun. Its ticks would be compared with
        // those of another game, so it is ignored, without counting as a drop.
        if (hashCheck_ && report->round == round_.round)
            if (auto desync = hashCheck_->remote(static_cast<uint8_t>(peer.machine), report->tick, report->hash))
                raiseDesync(*desync, -1);
        return;
    }
    if (const auto* desync = std::get_if<Desync>(&message)) {
        if (lockstep_ && desync->round == round_.round)
            raiseDesync(*desync, peer.machine);
        return;
    }
    if (std::holds_alternative<Leave>(message)) {
        // This erases the peer, so only the id, which is a copy, may be used after it.
        machineGone(id, peer);
        transport_->disconnect(id);
        return;
    }
    ++traffic_.packetsDropped;
    peer.guard.dropped(now_, "a message only the host sends");
}

void NetSession::welcome(PeerId id, Peer& peer, const Hello& hello)
{
    Refusal refusal;
    refusal.hostBuildId = config_.buildId;
    const int machine = freeMachineNumber();
    bool refuse = false;
    // The version is checked first, so a machine with another build hears that reason even when
    // the game is full as well.
    if (hello.buildId != config_.buildId) {
        refusal.reason = RefusalReason::OTHER_VERSION;
        refuse = true;
        logInfo("net: refused " + hello.machineName + ": it runs version " + hello.buildId + ", this game " +
                config_.buildId);
    } else if (machine < 0 || peopleIn(lobby_) + hello.people > MAX_WORMS) {
        // Full means either that no machine number is free or that the people already in and the
        // newcomer's together exceed MAX_WORMS. Computer worms do not count here, as they are
        // chosen only when a round starts.
        refusal.reason = RefusalReason::GAME_FULL;
        refuse = true;
        logInfo("net: refused " + hello.machineName + ": the game is full");
    }
    if (refuse) {
        send(id, Channel::RELIABLE, refusal);
        transport_->disconnect(id);
        peers_.erase(id);
        return;
    }
    peer.machine = machine;
    peer.name = hello.machineName;
    peer.people = hello.people;
    peer.guard.rename(strFormat("%s (machine %d)", peer.name.c_str(), machine));
    // The Welcome has to go out before the lobby, because a joiner drops whatever else reaches it
    // before its welcome. The number is set by now, so the newcomer is in the lobby and among
    // those who receive it.
    send(id, Channel::RELIABLE, Welcome{static_cast<uint8_t>(machine)});
    lobby_ = lobbyWithHost();
    broadcast(Channel::RELIABLE, lobby_);
    logInfo(strFormat("net: %s joined as machine %d with %d %s", peer.name.c_str(), machine, peer.people,
                      peer.people == 1 ? "person" : "people"));
    NetEvent joined;
    joined.type = NetEvent::PEER_JOINED;
    joined.machine = static_cast<uint8_t>(machine);
    joined.name = peer.name;
    push(joined);
    NetEvent changed;
    changed.type = NetEvent::LOBBY_CHANGED;
    push(changed);
}

void NetSession::machineGone(PeerId id, Peer& peer)
{
    // Copied because the erase below destroys the peer. Erasing first also leaves it out of the
    // new lobby and of the broadcasts.
    const int machine = peer.machine;
    const std::string name = peer.name;
    peers_.erase(id);
    // A peer without a number was never announced, so nobody needs to hear that it went.
    if (machine < 0)
        return;
    NetEvent left;
    left.type = NetEvent::PEER_LEFT;
    left.machine = static_cast<uint8_t>(machine);
    left.name = name;
    if (lockstep_ && lockstep_->isParticipant(static_cast<uint8_t>(machine))) {
        left.tick = lockstep_->dropMachine(static_cast<uint8_t>(machine));
        // Everybody must stop the worms at the same tick, so the one dropMachine returned goes to
        // the joiners too. It is sent ahead of the new lobby because a joiner looks up the
        // leaver's name in the lobby it still holds.
        broadcast(Channel::RELIABLE, MachineLeft{round_.round, static_cast<uint8_t>(machine), left.tick});
        logInfo(strFormat("net: %s (machine %d) left; its worms stop at tick %u", name.c_str(), machine, left.tick));
    } else {
        logInfo(strFormat("net: %s (machine %d) left", name.c_str(), machine));
    }
    lobby_ = lobbyWithHost();
    broadcast(Channel::RELIABLE, lobby_);
    push(left);
    NetEvent changed;
    changed.type = NetEvent::LOBBY_CHANGED;
    push(changed);
}

void NetSession::joinerHandle(PeerId id, Peer& peer, const Message& message)
{
    if (const auto* welcome = std::get_if<Welcome>(&message)) {
        if (localMachine_ >= 0) {
            peer.guard.dropped(now_, "a second welcome");
            return;
        }
        // From here on the joiner accepts lobbies and rounds, and sendDue begins to send packets
        // to the host.
        localMachine_ = welcome->machine;
        logInfo(strFormat("net: joined %s as machine %d", hostAddress_.c_str(), localMachine_));
        NetEvent joined;
        joined.type = NetEvent::JOINED;
        joined.machine = welcome->machine;
        push(joined);
        return;
    }
    if (const auto* refusal = std::get_if<Refusal>(&message)) {
        // A refusal counts only as the answer to the hello; once welcomed, the joiner ignores it.
        if (localMachine_ >= 0 || refused_)
            return;
        refused_ = true;
        NetEvent refused;
        refused.type = NetEvent::REFUSED;
        refused.message = refusal->reason == RefusalReason::OTHER_VERSION
                              ? "This game is version " + config_.buildId + "; the host runs version " +
                                    refusal->hostBuildId + "."
                              : std::string("The game is full: eight worms at most.");
        logInfo("net: refused: " + refused.message);
        push(refused);
        transport_->disconnect(id);
        peers_.erase(id);
        return;
    }
    if (localMachine_ < 0) {
        ++traffic_.packetsDropped;
        peer.guard.dropped(now_, "a message before the welcome");
        return;
    }
    if (const auto* lobby = std::get_if<Lobby>(&message)) {
        lobby_ = *lobby;
        NetEvent changed;
        changed.type = NetEvent::LOBBY_CHANGED;
        push(changed);
    } else if (const auto* start = std::get_if<RoundStart>(&message)) {
        // Round numbers must rise: while round 3 is held, a start for 2 or 3 is dropped and one
        // for 4 replaces it. Otherwise a repeated start would throw away the round in play.
        if (lockstep_ && start->round <= round_.round) {
            peer.guard.dropped(now_, "a round that was played already");
            return;
        }
        beginRound(*start);
    } else if (const auto* report = std::get_if<HashReport>(&message)) {
        if (hashCheck_ && report->round == round_.round)
            if (auto desync = hashCheck_->remote(0, report->tick, report->hash))
                raiseDesync(*desync, -1);
    } else if (const auto* desync = std::get_if<Desync>(&message)) {
        if (lockstep_ && desync->round == round_.round)
            raiseDesync(*desync, 0);
    } else if (const auto* left = std::get_if<MachineLeft>(&message)) {
        NetEvent event;
        event.type = NetEvent::PEER_LEFT;
        event.machine = left->machine;
        event.tick = left->fromTick;
        for (const LobbyMachine& machine : lobby_.machines)
            if (machine.machine == left->machine)
                event.name = machine.name;
        if (lockstep_ && left->round == round_.round) {
            if (left->fromTick < lockstep_->nextTick())
                FileLogger::instance().log(Logger::WTF,
                                           strFormat("net: machine %d's worms stop at tick %u, already played here",
                                                     left->machine, left->fromTick));
            lockstep_->machineLeft(left->machine, left->fromTick);
        }
        push(event);
    } else if (std::holds_alternative<Leave>(message)) {
        // Set before disconnecting, so that the DISCONNECTED event does not report the loss of the
        // host again.
        hostGone_ = true;
        lockstep_.reset();
        NetEvent gone;
        gone.type = NetEvent::HOST_GONE;
        gone.message = "The host has left the game.";
        logInfo("net: " + gone.message);
        push(gone);
        transport_->disconnect(id);
        peers_.erase(id);
    } else {
        ++traffic_.packetsDropped;
        peer.guard.dropped(now_, "a message only a joining machine sends");
    }
}

void NetSession::startRound(uint32_t seed, uint8_t level, int computers, int skill)
{
    if (!hosting_ || left_)
        return;
    // The slowest peer decides, with twice its variation as a margin: 50 ms with a variation of 10
    // counts as 70. Peers not measured yet are left out, and if none is measured the delay starts
    // at its minimum.
    double roundTrip = 0.0;
    for (const auto& [id, peer] : peers_)
        if (peer.machine >= 0 && peer.measured)
            roundTrip = std::max(roundTrip, peer.roundTrip + 2.0 * peer.roundTripVariation);
    const int delay = Lockstep::delayForRoundTrip(roundTrip);
    RoundStart start = makeRound(lobby_, computers, ++roundNumber_, seed, level, static_cast<uint8_t>(delay));
    start.skill = static_cast<uint8_t>(std::clamp(skill, 0, 2));
    // The joiners get the very RoundStart the host uses itself, with the clamped skill, so all
    // machines set up the same round.
    broadcast(Channel::RELIABLE, start);
    beginRound(start);
}

void NetSession::beginRound(const RoundStart& round)
{
    round_ = round;
    roundNumber_ = round.round;
    desynced_ = false;
    // Replaces the last round's commands and hashes. The machine number is known here: the host's
    // is 0, and a joiner gets this far only after its welcome.
    lockstep_ = std::make_unique<Lockstep>(round, static_cast<uint8_t>(localMachine_));
    hashCheck_ = std::make_unique<HashCheck>(round.round, static_cast<uint8_t>(localMachine_));
    delayLowerSince_ = 0;
    for (auto& [id, peer] : peers_)
        peer.newsSent = UINT64_MAX;
    logInfo(strFormat("net: round %u starts: seed %u, level %u, %u worms, input delay %u ticks", round.round,
                      round.seed, round.level, round.slotCount, round.inputDelay));
    NetEvent started;
    started.type = NetEvent::ROUND_START;
    push(started);
}

void NetSession::submitLocalCommands(uint32_t tick, const int8_t commands[MAX_WORMS])
{
    if (inRound())
        lockstep_->submitLocal(tick, commands);
}

bool NetSession::commandsFor(uint32_t tick, int8_t out[MAX_WORMS])
{
    // Outside a round this returns false and leaves `out` alone, the same answer as for commands
    // still on their way.
    return inRound() && lockstep_->commandsFor(tick, out);
}

void NetSession::reportHash(uint32_t tick, uint64_t hash)
{
    if (!inRound())
        return;
    if (auto desync = hashCheck_->local(tick, hash))
        raiseDesync(*desync, -1);
    // desynced_ is tested again because the comparison just above may have set it. On the host,
    // machines that wait for the next round get no report; a joiner reports to its host.
    if (HashCheck::isReportTick(tick) && !desynced_) {
        const HashReport report{round_.round, tick, hash};
        for (const auto& [id, peer] : peers_)
            if (peer.machine >= 0 && (!hosting_ || lockstep_->isParticipant(static_cast<uint8_t>(peer.machine))))
                send(id, Channel::RELIABLE, report);
    }
}

void NetSession::raiseDesync(const Desync& desync, int from)
{
    if (desynced_)
        return;
    // Set before anything is sent, so a round raises one event however many reports disagree, and
    // machines that tell each other do not go on forever.
    desynced_ = true;
    NetEvent event;
    event.type = NetEvent::DESYNC;
    event.machine = desync.otherMachine;
    event.tick = desync.tick;
    event.desync = desync;
    event.message = strFormat("The games went apart at tick %u (hash %s on machine %d, %s on machine %d): the "
                              "round is over.",
                              desync.tick, hashText(desync.hash).c_str(), desync.machine,
                              hashText(desync.otherHash).c_str(), desync.otherMachine);
    FileLogger::instance().log(Logger::EPICFAIL, "net: desync: " + event.message);
    push(event);
    // A joiner tells the host and the host tells the rest. A machine waiting for its first round
    // may be told as well; it has no lockstep and ignores the message.
    for (const auto& [id, peer] : peers_)
        if (peer.machine >= 0 && peer.machine != from)
            send(id, Channel::RELIABLE, desync);
}

void NetSession::adaptInputDelay()
{
    if (!hosting_ || !inRound())
        return;
    double roundTrip = 0.0;
    // Only machines in the round count, so a slow line of one that is waiting does not delay the
    // players.
    for (const auto& [id, peer] : peers_)
        if (peer.machine >= 0 && peer.measured && lockstep_->isParticipant(static_cast<uint8_t>(peer.machine)))
            roundTrip = std::max(roundTrip, peer.roundTrip + 2.0 * peer.roundTripVariation);
    const int wanted = Lockstep::delayForRoundTrip(roundTrip);
    if (wanted > lockstep_->inputDelay()) {
        lockstep_->setInputDelay(wanted);
        delayLowerSince_ = 0;
    } else if (wanted < lockstep_->inputDelay()) {
        // Shrinking skips local input: only when it has been safe a while.
        if (delayLowerSince_ == 0)
            delayLowerSince_ = now_;
        else if (now_ - delayLowerSince_ >= DELAY_SHRINK_MS) {
            // The delay grows at once to what is wanted but shrinks one tick at a time: from 6 to
            // a wanted 4 it is 5 after two seconds and 4 after two more. If the wanted delay rises
            // to the current one or above, the wait starts over.
            lockstep_->setInputDelay(lockstep_->inputDelay() - 1);
            delayLowerSince_ = now_;
        }
    } else {
        delayLowerSince_ = 0;
    }
}

void NetSession::sendDue()
{
    // A joiner is quiet until the host has welcomed it.
    if (!hosting_ && localMachine_ < 0)
        return;
    for (auto& [id, peer] : peers_) {
        if (peer.machine < 0)
            continue;
        // A peer that was never sent anything counts as waiting forever, so its first packet is
        // due at once.
        const uint64_t since = peer.everSent ? now_ - peer.sentAt : UINT64_MAX;
        const bool playing = lockstep_ && !desynced_ && lockstep_->isParticipant(static_cast<uint8_t>(peer.machine));
        // In a round a packet goes after 25 ms in any case, and after 10 ms if there is news:
        // commands that come in 4 ms after the last packet wait for a poll at 10 ms or later.
        // Everyone else gets the slower lobby ping.
        bool due = false;
        if (playing)
            due = since >= static_cast<uint64_t>(TICK_MS) ||
                  (since >= MIN_SEND_GAP_MS && lockstep_->news(static_cast<uint8_t>(peer.machine)) != peer.newsSent);
        else
            due = since >= LOBBY_PING_MS;
        if (!due)
            continue;
        Commands packet;
        if (playing) {
            lockstep_->outgoing(static_cast<uint8_t>(peer.machine), packet);
            // Noted together with the packet it describes, so commands that come in later move the
            // count and make the next one due early.
            peer.newsSent = lockstep_->news(static_cast<uint8_t>(peer.machine));
        } else {
            packet.round = round_.round;
        }
        // The + 1 keeps a packet sent at time 0 from carrying 0, which handleCommands reads as no
        // timestamp.
        packet.sentMs = static_cast<uint32_t>(now_ + 1);
        packet.echoMs = peer.heardSentMs;
        // The field has 16 bits; without the cap a hold of 70000 ms would go out as 4464.
        packet.echoHeldMs = static_cast<uint16_t>(std::min<uint64_t>(now_ - peer.heardAt, 65535));
        send(id, Channel::UNRELIABLE, packet);
        peer.sentAt = now_;
        peer.everSent = true;
    }
}

void NetSession::leave()
{
    if (left_)
        return;
    left_ = true;
    // A joiner that was not welcomed yet has nothing to leave and only disconnects.
    for (const auto& [id, peer] : peers_)
        if (peer.machine >= 0 && (hosting_ || localMachine_ >= 0))
            send(id, Channel::RELIABLE, Leave{});
    // A loop of its own, so that every Leave is queued before any connection is closed. The flush
    // after it matters because poll does nothing once left_ is set.
    for (const auto& [id, peer] : peers_)
        transport_->disconnect(id);
    transport_->flush();
    peers_.clear();
    lockstep_.reset();
    logInfo("net: left the game");
}

} // namespace net
