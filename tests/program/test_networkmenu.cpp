// The NETWORK screen's address entry and what "Join" would join.
#include <gtest/gtest.h>

#include <SDL.h>

#include "net/discovery.h"
#include "program/networkmenu.h"

#include <chrono>
#include <thread>

namespace {

void typeText(NetworkChoices& choices, const std::string& text)
{
    for (char c : text)
        choices.type(0, static_cast<unsigned char>(c));
}

} // namespace

TEST(NetworkChoices, TypingAnAddress)
{
    NetworkChoices choices;
    choices.setAddress("old:1");
    choices.startTyping();
    EXPECT_TRUE(choices.typing());
    typeText(choices, "x");
    choices.type(SDLK_ESCAPE, 0); // Escape gives the old address back
    EXPECT_FALSE(choices.typing());
    EXPECT_EQ(choices.address(), "old:1");

    choices.startTyping();
    for (int i = 0; i < 5; ++i)
        choices.type(SDLK_BACKSPACE, 8);
    // Spaces, control characters and anything beyond ASCII are not taken.
    typeText(choices, "box 2:27961\t");
    choices.type(0, 0x00E9);
    choices.type(SDLK_RETURN, 13);
    EXPECT_FALSE(choices.typing());
    EXPECT_EQ(choices.address(), "box2:27961");
    EXPECT_EQ(choices.joinTarget(), "box2:27961");

    choices.startTyping();
    typeText(choices, std::string(200, 'a'));
    EXPECT_EQ(choices.address().size(), NetworkChoices::MAX_ADDRESS);
}

TEST(NetworkChoices, WithNothingFoundOrTypedJoinHasNowhereToGo)
{
    NetworkChoices choices;
    EXPECT_EQ(choices.foundCount(), 0);
    EXPECT_EQ(choices.joinTarget(), "");
    choices.step(1); // nothing to step through
    EXPECT_EQ(choices.chosen(), 0);
    JoinGameAction join(choices);
    EXPECT_NE(join.text().find("no game found"), std::string::npos);
    AddressAction address(choices);
    choices.startTyping();
    EXPECT_EQ(address.text(), "_");
}

// A host's own game answers its own search: its NETWORK screen does not
// offer to join it, but lists the others.
TEST(NetworkChoices, AHostDoesNotSeeItsOwnGameToJoin)
{
    net::DiscoveryResponder responder(net::DiscoveryAnswer{"den", 2, "1.0.0-test", 27965}, 0);
    ASSERT_TRUE(responder.listening());
    NetworkChoices choices(responder.port(), "127.0.0.1");
    double now = 0.0;
    for (int i = 0; i < 200 && choices.foundCount() == 0; ++i) {
        choices.search(now += 0.01);
        responder.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(choices.foundCount(), 1);
    EXPECT_EQ(choices.foundName(0), "den (2 people)");

    choices.setOwnGame("den", 27965);
    EXPECT_EQ(choices.foundCount(), 0);
    EXPECT_EQ(choices.joinTarget(), "");
    choices.setOwnGame("den", 27966); // another game of the same name
    EXPECT_EQ(choices.foundCount(), 1);
    EXPECT_EQ(choices.joinTarget(), "127.0.0.1:27965");
}
