// Network play through two real games on one X server: one hosts, one joins
// over 127.0.0.1, each person steers with real key presses, and both play
// the same round (the same "net: tick" hashes in both logs). When the host
// is killed, the other game is back at its menu and says why, and the part
// of the round it played replays to its recorded end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/gamedriver.h"
#include "support/heldkey.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PORT = "27995";

// The "net: tick T hash H" lines of a log, in order.
std::vector<std::string> tickHashes(const std::string& log)
{
    std::vector<std::string> lines;
    static const std::regex line("net: tick [0-9]+ hash [0-9a-f]+");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        lines.push_back(it->str());
    return lines;
}

bool waitFor(const std::function<bool()>& condition, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        pause(0.2);
    }
    return condition();
}

} // namespace

TEST(NetworkPlay, HostAndJoinPlayOneRoundUntilTheHostLeaves)
{
    const std::string settings = std::string(GameDriver::SMALL_WINDOW_SETTINGS) + "[game]\nhumans=1\n";
    GameDriver host;
    host.writeSettings(settings);
    host.setArguments({"--host", PORT});
    ASSERT_TRUE(host.start()) << host.errors();
    GameDriver joiner;
    joiner.writeSettings(settings);
    joiner.setArguments({"--join", std::string("127.0.0.1:") + PORT});
    ASSERT_TRUE(joiner.start()) << joiner.errors();

    // The host starts the round 3 s after the join; both play it.
    ASSERT_TRUE(waitFor([&] { return joiner.log().find("net: round 1,") != std::string::npos; }, 30.0))
        << joiner.log();
    for (GameDriver* game : {&host, &joiner}) {
        game->x().focus(game->window());
        const HeldKey left("Left");
        pause(1.0);
    }
    // Ten seconds of play: the tick 400 hash is logged by both.
    ASSERT_TRUE(waitFor([&] { return tickHashes(host.log()).size() >= 2 && tickHashes(joiner.log()).size() >= 2; },
                        60.0))
        << host.log() << joiner.log();
    const std::vector<std::string> hosts = tickHashes(host.log());
    const std::vector<std::string> joins = tickHashes(joiner.log());
    const size_t common = std::min(hosts.size(), joins.size());
    for (size_t i = 0; i < common; ++i)
        EXPECT_EQ(hosts[i], joins[i]);
    EXPECT_EQ(joiner.log().find("out of step"), std::string::npos);

    host.kill();
    // Killed, the host says no goodbye: the joiner finds it lost.
    ASSERT_TRUE(waitFor([&] { return joiner.log().find("connection to the host was lost") != std::string::npos; },
                        40.0))
        << joiner.log();
    EXPECT_TRUE(joiner.running());
    joiner.x().focus(joiner.window());
    joiner.key("Escape", 0.0); // "Quit" on the main menu
    EXPECT_EQ(joiner.waitForExit(), 0) << joiner.errors();

    // The joiner kept the round it played; it replays to its recorded end.
    std::vector<std::string> replays;
    for (const auto& entry : fs::directory_iterator(joiner.file("replays")))
        replays.push_back(entry.path().string());
    ASSERT_EQ(replays.size(), 1u);
    std::string output;
    EXPECT_EQ(joiner.runToEnd({"--replay", replays[0], "--verify"}, output), 0) << output;
}
