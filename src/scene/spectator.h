// Which worm one person's view follows. Its own worm while that worm lives
// and explodes; once its body is gone, and when the round lets people watch
// (computers play in it, or the match rules are on), the next living worm,
// which the person's turn keys change (right: the next one, left: the one
// before). When the round is decided a view watching on follows a computer
// that won (any winner under the match rules, where no view grows over the
// others), and otherwise goes back to its own worm, whose view then shrinks
// away as a loser's does. Only the drawing reads it: who lives is the
// round's alone, so a watched round replays the same.
#pragma once

class SceneManager;

class Spectator {
public:
    // person: the worm of the view; watchOthers: whether a dead person's view
    // may follow another worm at all; anyWinner: whether it ends on a person
    // who won as well as on a computer.
    Spectator(int person, bool watchOthers, bool anyWinner = false)
        : person_(person), followed_(person), watchOthers_(watchOthers), anyWinner_(anyWinner)
    {
    }

    // After the frame's ticks.
    void update(const SceneManager& round);
    // One of the person's turn keys went down: while watching, the next
    // living worm (+1) or the one before (-1).
    void turn(const SceneManager& round, int direction);

    int person() const { return person_; }
    int followed() const { return followed_; }
    // Following a worm other than its own.
    bool watching() const { return followed_ != person_; }

private:
    // The first living worm after `from` in the given direction (+1 or -1),
    // never the person's own; -1 when none lives.
    int nextLiving(const SceneManager& round, int from, int direction) const;

    int person_ = 0;
    int followed_ = 0;
    bool watchOthers_ = false;
    bool anyWinner_ = false;
};
