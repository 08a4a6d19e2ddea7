#include "screens/matchscore.h"

#include "scene/player.h"
#include "scene/scenemanager.h"

void MatchScore::startRound(int players)
{
    if (players != static_cast<int>(wins_.size()))
        wins_.assign(static_cast<size_t>(players < 0 ? 0 : players), 0);
    decided_ = false;
}

bool MatchScore::update(const SceneManager& round)
{
    if (decided_ || !round.decided())
        return false;
    decided_ = true;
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
