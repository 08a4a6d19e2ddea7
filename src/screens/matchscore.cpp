/*
 * Keeps a tally from round to round: startRound clears the decided_ latch, and update then counts
 * one decided round and sets it again. startRound has to come first, since it also gives wins_ its
 * slots.
 */
#include "screens/matchscore.h"

#include <algorithm>

#include "scene/player.h"
#include "scene/scenemanager.h"

void MatchScore::startRound(int people, int computers)
{
    // matchWinner() reads the old tally, so it is asked before assign() wipes it.
    if (people != people_ || computers != computers_ || matchWinner() >= 0) {
        people_ = people;
        computers_ = computers;
        wins_.assign(static_cast<size_t>(std::max(people + computers, 0)), 0);
        rounds_ = 0;
    }
    decided_ = false;
}

int MatchScore::matchWinner() const
{
    if (firstTo_ <= 0)
        return -1;
    // Should two worms have reached the target, the lower index is returned.
    for (size_t i = 0; i < wins_.size(); ++i)
        if (wins_[i] >= firstTo_)
            return static_cast<int>(i);
    return -1;
}

bool MatchScore::update(const SceneManager& round)
{
    // A decided round is still seen on later frames; the latch keeps it from being counted again.
    if (decided_ || !round.decided())
        return false;
    decided_ = true;
    ++rounds_;
    const auto& players = round.players();
    for (size_t i = 0; i < players.size() && i < wins_.size(); ++i)
        if (players[i]->winner())
            ++wins_[i];
    return true;
}

int MatchScore::wins(int player) const
{
    if (player < 0 || player >= static_cast<int>(wins_.size()))
        return 0;
    return wins_[static_cast<size_t>(player)];
}
