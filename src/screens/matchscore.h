// The score of this session: how many rounds each worm has won, people's and
// computers' alike, since the program started or the line-up (how many
// people, how many computers) last changed. A round counts for its winner
// once, on the frame it is decided; a round nobody survives counts for
// nobody. Under the match rules the first worm to `firstTo` wins takes the
// match, and the next round starts a new one.
#pragma once

#include <vector>

class SceneManager;

class MatchScore {
public:
    // A new round of that line-up begins: the tally starts over when it
    // differs from the last round's, or when the last round ended a match.
    void startRound(int people, int computers);
    // Wins that take a match; 0: the classic game, whose tally never ends.
    void setFirstTo(int wins) { firstTo_ = wins; }
    int firstTo() const { return firstTo_; }
    // The worm that has taken the match, or -1.
    int matchWinner() const;
    // Looks at the round after one of its frames. True on the frame the
    // round is found decided, when its winners were counted.
    bool update(const SceneManager& round);

    int wins(int player) const;
    int worms() const { return static_cast<int>(wins_.size()); }
    // Rounds decided since the tally started (draws too).
    int rounds() const { return rounds_; }
    // The current round was decided (and counted).
    bool decided() const { return decided_; }

private:
    std::vector<int> wins_;
    int people_ = -1;
    int computers_ = -1;
    int firstTo_ = 0;
    int rounds_ = 0;
    bool decided_ = false;
};
