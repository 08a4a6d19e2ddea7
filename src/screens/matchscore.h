// The score of this session: how many rounds each player has won since the
// program started or the number of players last changed. A round counts for
// its winner once, on the frame it is decided; a round nobody survives counts
// for nobody.
#pragma once

#include <vector>

class SceneManager;

class MatchScore {
public:
    // A new round of `players` players begins: the tally starts over when
    // that number differs from the last round's.
    void startRound(int players);
    // Looks at the round after one of its frames. True on the frame the
    // round is found decided, when its winners were counted.
    bool update(const SceneManager& round);

    int wins(int player) const;
    // The current round was decided (and counted).
    bool decided() const { return decided_; }

private:
    std::vector<int> wins_;
    bool decided_ = false;
};
