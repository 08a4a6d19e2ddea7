// Network sessions over real ENet on 127.0.0.1, in one process (and one
// child process for a host that is killed): joining, playing in step, a
// refusal that names both versions, and hosts that go.
#include "net/enettransport.h"
#include "net/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace net {
namespace {

// Joiners must carry this same version string to be let in. The 2 is the number of people at the
// host, which the slot count checked below relies on.
const NetConfig HOST{"1.0.0-test", "hostbox", 2};

// A session with the events drained from it so far. Events are only added, so once has() is true
// it stays true, and find() gives the earliest event of its type.
struct Joined {
    std::unique_ptr<NetSession> session;
    std::vector<NetEvent> events;

    bool has(NetEvent::Type type) const
    {
        return std::any_of(events.begin(), events.end(), [type](const NetEvent& e) { return e.type == type; });
    }
    // The pointer goes into the events vector, so it holds only until the next poll adds to it. It
    // is null when no such event came, so the tests wait for has() first.
    const NetEvent* find(NetEvent::Type type) const
    {
        for (const NetEvent& e : events)
            if (e.type == type)
                return &e;
        return nullptr;
    }
};

// Polls every session (1 ms apart) until `done`, or gives up after 20 s
// (ENet gives up on a silent peer after 4 to 8 s here).
bool pollUntil(std::vector<Joined*> all, const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        // All sessions get their turn in one thread, since a reply from one may need another to be
        // polled. A joiner whose host is missing from the list would wait in vain.
        for (Joined* j : all) {
            if (!j->session)
                continue;
            j->session->poll();
            NetEvent e;
            // Empties the queue before done() is asked, so the condition sees what this very poll
            // brought.
            while (j->session->nextEvent(e))
                j->events.push_back(e);
        }
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Port 0 lets the system pick a free port, so tests running side by side do not collide. The real
// number comes back through `port`.
Joined hostOnAnyPort(uint16_t& port)
{
    auto transport = EnetTransport::listen(0);
    // Must be read before the transport is moved into the session, after which this pointer is
    // null.
    port = transport->port();
    Joined host;
    host.session = std::make_unique<NetSession>(HOST, std::move(transport), true);
    return host;
}

TEST(EnetSession, TwoMachinesJoinAndPlayInStep)
{
    uint16_t port = 0;
    Joined host = hostOnAnyPort(port);
    ASSERT_NE(0, port);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    Joined a{NetSession::join(NetConfig{"1.0.0-test", "laptop", 1}, address), {}};
    // A host name with blanks around the address must work as well as the plain number.
    Joined b{NetSession::join(NetConfig{"1.0.0-test", "desk", 2}, " localhost:" + std::to_string(port) + " "), {}};
    // JOINED alone is not enough: the first joiner may have it while its lobby still lacks the
    // second, so the lobby sizes are awaited too.
    ASSERT_TRUE(pollUntil({&host, &a, &b}, [&] {
        return a.has(NetEvent::JOINED) && b.has(NetEvent::JOINED) && host.session->lobby().machines.size() == 3 &&
               a.session->lobby().machines.size() == 3 && b.session->lobby().machines.size() == 3;
    }));
    EXPECT_EQ("hostbox", a.session->lobby().machines[0].name);
    EXPECT_NE(a.session->localMachine(), b.session->localMachine());

    host.session->startRound(1234, 2, 1);
    ASSERT_TRUE(pollUntil({&host, &a, &b}, [&] { return a.session->inRound() && b.session->inRound(); }));
    EXPECT_EQ(1234u, b.session->round().seed);
    EXPECT_EQ(6, b.session->round().slotCount);   // 2 + 1 + 2 people and a computer

    // Each machine runs ticks as fast as they come in, steering by tick.
    constexpr uint32_t TICKS = 200;
    Joined* all[] = {&host, &a, &b};
    // One entry per machine: the tick it plays next, its running hash, and the hash after each
    // tick played.
    uint32_t next[3] = {};
    uint64_t state[3] = {};
    std::vector<uint64_t> hashes[3];
    ASSERT_TRUE(pollUntil({&host, &a, &b}, [&] {
        for (int m = 0; m < 3; ++m) {
            NetSession& s = *all[m]->session;
            int8_t local[MAX_WORMS];
            // The command changes every 7 ticks and differs by slot and machine: tick 14, slot 1,
            // machine 2 gives (2 + 1 + 2) % 4 = 1. Because m counts, the machines propose
            // different commands for the same worm, and the hashes agree only if all play the same
            // one.
            for (int slot = 0; slot < MAX_WORMS; ++slot)
                local[slot] = static_cast<int8_t>((next[m] / 7 + slot + m) % 4);
            s.submitLocalCommands(next[m], local);
            int8_t commands[MAX_WORMS];
            // Runs as many ticks as have commands ready, then goes back to polling for more. The
            // limit keeps a machine that is ahead from playing beyond tick 199.
            while (next[m] < TICKS && s.commandsFor(next[m], commands)) {
                // Each hash is built on the one before, so the order of commands matters. The + 1
                // lets a command of 0 change a state that is still 0.
                for (int8_t c : commands)
                    state[m] = state[m] * 31 + static_cast<uint64_t>(c + 1);
                hashes[m].push_back(state[m]);
                s.reportHash(next[m], state[m]);
                ++next[m];
                // The next tick's commands go out before commandsFor is asked for it. `local` is
                // not worked out anew here, so ticks run in one pass repeat the same steering.
                s.submitLocalCommands(next[m], local);
            }
        }
        return next[0] == TICKS && next[1] == TICKS && next[2] == TICKS;
    }));
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], hashes[2]);
    EXPECT_FALSE(a.has(NetEvent::DESYNC) || b.has(NetEvent::DESYNC) || host.has(NetEvent::DESYNC));

    // One joiner leaves: the host and the other hear it.
    a.session->leave();
    ASSERT_TRUE(pollUntil({&host, &b}, [&] { return host.has(NetEvent::PEER_LEFT) && b.has(NetEvent::PEER_LEFT); }));
    EXPECT_EQ(a.session->localMachine(), host.find(NetEvent::PEER_LEFT)->machine);

    // The host leaves: the other goes back to the menu with a message.
    host.session->leave();
    // Only the remaining joiner is polled: what the host sent when leaving must be enough.
    ASSERT_TRUE(pollUntil({&b}, [&] { return b.has(NetEvent::HOST_GONE); }));
    EXPECT_EQ("The host has left the game.", b.find(NetEvent::HOST_GONE)->message);
}

TEST(EnetSession, AnotherVersionIsRefusedNamingBoth)
{
    uint16_t port = 0;
    Joined host = hostOnAnyPort(port);
    Joined old{NetSession::join(NetConfig{"0.9.0-old", "attic", 1}, "127.0.0.1:" + std::to_string(port)), {}};
    ASSERT_TRUE(pollUntil({&host, &old}, [&] { return old.has(NetEvent::REFUSED); }));
    EXPECT_EQ("This game is version 0.9.0-old; the host runs version 1.0.0-test.", old.find(NetEvent::REFUSED)->message);
    EXPECT_FALSE(old.has(NetEvent::JOINED));
    // The one machine is the host itself: a refused joiner never takes a place in the lobby.
    EXPECT_EQ(1u, host.session->lobby().machines.size());
    EXPECT_FALSE(host.has(NetEvent::PEER_JOINED));
}

TEST(EnetSession, NobodyAtTheAddressAndBadAddressesSaySo)
{
    // Addresses that cannot be used throw from join itself (99999 is above 65535), while a host
    // that does not answer is reported later, as an event.
    EXPECT_THROW(NetSession::join(HOST, "127.0.0.1:99999"), NetError);
    EXPECT_THROW(NetSession::join(HOST, ""), NetError);
    // A port nobody listens on: ENet gives up after its time-out.
    uint16_t port = 0;
    { auto probe = EnetTransport::listen(0); port = probe->port(); }
    // The probe held this port and gave it back at the end of its block, so the number was free a
    // moment ago.
    Joined lonely{NetSession::join(HOST, "127.0.0.1:" + std::to_string(port)), {}};
    ASSERT_TRUE(pollUntil({&lonely}, [&] { return lonely.has(NetEvent::CONNECTION_FAILED); }));
    EXPECT_EQ("Nobody answered at 127.0.0.1:" + std::to_string(port) + ".",
              lonely.find(NetEvent::CONNECTION_FAILED)->message);
}

TEST(EnetSession, AJoinerNoticesAKilledHost)
{
    // The pipe brings the port from the child to the parent, as the system picks it only after the
    // fork.
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The host: says where it listens, then serves until killed.
        close(fds[0]);
        uint16_t port = 0;
        Joined host = hostOnAnyPort(port);
        // _exit ends the child without running the test program's own clean-up a second time. The
        // endless loop below likewise keeps the child from falling through into the parent's half.
        if (write(fds[1], &port, sizeof port) != sizeof port)
            _exit(1);
        for (;;) {
            host.session->poll();
            NetEvent e;
            while (host.session->nextEvent(e)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // With the parent's writing end closed, read returns 0 if the child dies before it writes,
    // instead of waiting for ever.
    close(fds[1]);
    uint16_t port = 0;
    ASSERT_EQ(static_cast<ssize_t>(sizeof port), read(fds[0], &port, sizeof port));
    close(fds[0]);
    Joined joiner{NetSession::join(NetConfig{"1.0.0-test", "laptop", 1}, "127.0.0.1:" + std::to_string(port)), {}};
    // The result is kept and asserted only after the child is killed and reaped, since a failed
    // ASSERT leaves the test and would let the host run on.
    const bool joined = pollUntil({&joiner}, [&] { return joiner.has(NetEvent::JOINED); });
    // SIGKILL cannot be caught, so the host says no goodbye and the joiner can tell only by the
    // silence. Hence a lost connection in the message, not a host that left.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(joined);
    ASSERT_TRUE(pollUntil({&joiner}, [&] { return joiner.has(NetEvent::HOST_GONE); }));
    EXPECT_EQ("The connection to the host was lost.", joiner.find(NetEvent::HOST_GONE)->message);
}

} // namespace
} // namespace net
