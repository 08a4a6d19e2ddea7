// What comes before a networked round: the address a player types, the
// line-up and its list on the NETWORK screen, and finding games on the LAN.
#include "net/address.h"
#include "net/discovery.h"
#include "net/lineup.h"

#include <enet/enet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace net {
namespace {

TEST(NetAddress, TypedAddressesWithAndWithoutPort)
{
    // The port stands for the one expected after parsing: 27960 is passed in below as the default,
    // so "box" gets it without typing it. For refused addresses it is not looked at.
    const struct {
        const char* typed;
        const char* host;   // nullptr: refused
        uint16_t port;
    } cases[] = {
        {"box", "box", 27960},
        {"  192.168.1.20:27961 ", "192.168.1.20", 27961},
        {"game-host.lan:1", "game-host.lan", 1},
        {"h:65535", "h", 65535},
        {"", nullptr, 0},
        {"   ", nullptr, 0},
        {":27960", nullptr, 0},
        {"box:", nullptr, 0},
        {"box:0", nullptr, 0},
        {"box:65536", nullptr, 0},
        {"box:27x60", nullptr, 0},
        {"box:-1", nullptr, 0},
        {"box:123456", nullptr, 0},
        {"::1", nullptr, 0},
        {"my box", nullptr, 0},
        {"box/x", nullptr, 0},
    };
    for (const auto& c : cases) {
        const AddressParse parsed = parseAddress(c.typed, 27960);
        // A refusal must also bring a text to show the player, whichever part of the address was
        // wrong.
        if (!c.host) {
            EXPECT_FALSE(parsed.ok()) << "\"" << c.typed << "\"";
            EXPECT_FALSE(parsed.error.empty());
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << "\"" << c.typed << "\": " << parsed.error;
        EXPECT_EQ(c.host, parsed.address.host);
        EXPECT_EQ(c.port, parsed.address.port) << c.typed;
    }
    // The message quotes the port as typed, not a number cut down to 16 bits, in which 65536 would
    // read 0.
    EXPECT_EQ("The port must be a number from 1 to 65535, not \"65536\".", parseAddress("box:65536", 1).error);
}

// Gives machine i people[i] people. The table holds four numbers, so the list may have at most
// four entries.
Lobby lobbyOf(std::vector<int> people)
{
    Lobby lobby;
    // Machines in the order they joined, numbers not in order (one left).
    const uint8_t numbers[] = {0, 3, 1, 5};
    for (size_t i = 0; i < people.size(); ++i)
        lobby.machines.push_back(
            LobbyMachine{numbers[i], "m" + std::to_string(numbers[i]), static_cast<uint8_t>(people[i])});
    return lobby;
}

TEST(NetLineup, PeopleByMachineNumberThenComputersUpToEight)
{
    // In joining order the people are 2 at machine 0, 1 at machine 3, 2 at machine 1 and 1 at
    // machine 5. Sorted by number they take slots 0-1, 2-3, 4 and 5, and two slots are left for
    // computers.
    const RoundStart round = makeRound(lobbyOf({2, 1, 2, 1}), 3, 4, 77, 2, 3);
    ASSERT_EQ(8, round.slotCount);   // six people and two of the three computers
    // The last two entries are the computers, which belong to machine 0, the host. In `persons`
    // the count starts again at 0 for each machine, and for the computers as well.
    const uint8_t owners[] = {0, 0, 1, 1, 3, 5, 0, 0};
    const uint8_t persons[] = {0, 1, 0, 1, 0, 0, 0, 1};
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(owners[slot], round.slots[slot].owner) << slot;
        EXPECT_EQ(persons[slot], round.slots[slot].person) << slot;
        EXPECT_EQ(slot < 6 ? SlotKind::PERSON : SlotKind::COMPUTER, round.slots[slot].kind) << slot;
        EXPECT_EQ(slot, round.slots[slot].colour);
    }
    // What it makes always travels.
    const std::vector<uint8_t> bytes = encode(round);
    EXPECT_TRUE(decode(bytes.data(), bytes.size()).ok());

    // The 3 is the number of the machine that looks at the list, so the row of m3 is marked as its
    // own.
    const std::vector<LobbyRow> rows = lobbyRows(lobbyOf({2, 1, 2, 1}), 3);
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ("m0", rows[0].name);
    EXPECT_TRUE(rows[0].host);
    // A row's colours are the slots its people will get, so the screen and the round must agree:
    // m1 comes second and has 2 and 3, though it joined third.
    EXPECT_EQ((std::vector<int>{0, 1}), rows[0].colours);
    EXPECT_EQ("m1", rows[1].name);
    EXPECT_EQ((std::vector<int>{2, 3}), rows[1].colours);
    EXPECT_EQ("m3", rows[2].name);
    EXPECT_TRUE(rows[2].you);
    EXPECT_FALSE(rows[1].you || rows[2].host);
    EXPECT_EQ((std::vector<int>{5}), rows[3].colours);
}

// Polls until the probe found something or a second passed.
void pollBoth(DiscoveryResponder& responder, DiscoveryProbe& probe)
{
    // Both sides are polled in turn, as they share this thread and neither gets on without the
    // other. 200 turns of 5 ms make the second.
    for (int i = 0; i < 200 && probe.found().empty(); ++i) {
        responder.poll();
        probe.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(NetDiscovery, AHostAnswersWithNamePeopleVersionAndPort)
{
    // Port 0 takes any free port for discovery itself, and the probe is told which. 27965 is only
    // the game's port carried in the answer, and it is the one that must appear in the address
    // found.
    DiscoveryResponder responder(DiscoveryAnswer{"den", 3, "1.0.0-test", 27965}, 0);
    ASSERT_TRUE(responder.listening());
    DiscoveryProbe probe(responder.port(), "127.0.0.1");
    probe.query();
    pollBoth(responder, probe);
    ASSERT_EQ(1u, probe.found().size());
    const FoundGame& game = probe.found()[0];
    EXPECT_EQ("127.0.0.1:27965", game.address());
    EXPECT_EQ("den", game.answer.name);
    EXPECT_EQ(3, game.answer.people);
    EXPECT_EQ("1.0.0-test", game.answer.buildId);

    // Asked again after a machine joined: still one game, with its news.
    responder.setAnswer(DiscoveryAnswer{"den", 4, "1.0.0-test", 27965});
    probe.query();
    // pollBoth would return at once here, since a game is already found, so this loop waits for
    // the new number of people instead.
    for (int i = 0; i < 200 && probe.found()[0].answer.people != 4; ++i) {
        responder.poll();
        probe.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(1u, probe.found().size());
    EXPECT_EQ(4, probe.found()[0].answer.people);
}

TEST(NetDiscovery, OnlyAFullQueryGetsAnAnswer)
{
    DiscoveryResponder responder(DiscoveryAnswer{"den", 3, "1.0.0-test", 27965}, 0);
    ASSERT_TRUE(responder.listening());
    // A query cut short (which would make the answer larger than the
    // question), garbage, and another message: no answer to any. The full
    // query sent last gets the one answer.
    std::vector<uint8_t> cut = encode(DiscoveryQuery{});
    // Three bytes of a real query, so it fails for its length and not for how it begins.
    cut.resize(3);
    const std::vector<std::vector<uint8_t>> questions = {cut, {1, 2, 3, 4}, encode(Leave{}), encode(DiscoveryQuery{})};
    ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ASSERT_NE(ENET_SOCKET_NULL, socket);
    // Without this the last receive, which expects nothing, would block the test.
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    ENetAddress to;
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = responder.port();
    for (const auto& bytes : questions) {
        ENetBuffer buffer{const_cast<uint8_t*>(bytes.data()), bytes.size()};
        ASSERT_EQ(static_cast<int>(bytes.size()), enet_socket_send(socket, &to, &buffer, 1));
    }
    // Runs its full 200 ms, because an answer that must not come cannot be waited for. Stopping at
    // the first reply could miss a second one.
    for (int i = 0; i < 40; ++i) {
        responder.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    uint8_t reply[256];
    ENetBuffer buffer{reply, sizeof reply};
    ENetAddress from;
    const int size = enet_socket_receive(socket, &from, &buffer, 1);
    ASSERT_GT(size, 0);
    EXPECT_TRUE(std::holds_alternative<DiscoveryAnswer>(decode(reply, static_cast<size_t>(size)).message));
    // 0 means that no datagram is waiting. With the one answer already taken, anything more would
    // be a reply to one of the three bad questions.
    EXPECT_EQ(0, enet_socket_receive(socket, &from, &buffer, 1));
    enet_socket_destroy(socket);
}

} // namespace
} // namespace net
