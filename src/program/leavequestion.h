// The question a player answers before something ends the network game
// they are in (a round of their own, hosting or joining another game,
// quitting): a slip of the hand must not drop a whole party. Return, Space
// or Y goes ahead; Escape or N stays; other keys leave the question open.
#pragma once

#include <functional>

class LeaveQuestion {
public:
    static constexpr const char* TEXT = "Leave the network game? Return: leave, Escape: stay";

    // `leave` runs if the player says yes.
    void ask(std::function<void()> leave) { leave_ = std::move(leave); }
    bool asking() const { return static_cast<bool>(leave_); }
    void forget() { leave_ = nullptr; }
    // A key while asking; returns whether it answered.
    bool answer(int key);

private:
    std::function<void()> leave_;
};
