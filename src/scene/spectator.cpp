/*
 * Chooses the worm a view shows by moving followed_, which update does after the ticks and turn on
 * a key press. Both step through nextLiving, and when it finds nobody the view stays where it is.
 */
#include "scene/spectator.h"

#include "scene/player.h"
#include "scene/scenemanager.h"

int Spectator::nextLiving(const SceneManager& round, int from, int direction) const
{
    const auto& worms = round.players();
    const int n = static_cast<int>(worms.size());
    for (int k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, so n is added: from worm 0
        // backwards among four, -1 becomes 3.
        const int i = ((from + direction * k) % n + n) % n;
        if (i != person_ && worms[static_cast<size_t>(i)]->state() == ALIVE)
            return i;
    }
    return -1;
}

void Spectator::update(const SceneManager& round)
{
    const auto& worms = round.players();
    if (!watchOthers_ || person_ < 0 || person_ >= static_cast<int>(worms.size()))
        return;
    if (worms[static_cast<size_t>(person_)]->hasBody()) {
        followed_ = person_;
        return;
    }
    if (round.decided()) {
        // A computer's win is worth watching; a person's shows in its own view.
        followed_ = person_;
        for (size_t i = 0; i < worms.size(); ++i)
            if (worms[i]->winner() && (anyWinner_ || worms[i]->isComputer()))
                followed_ = static_cast<int>(i);
        return;
    }
    // A followed worm that has died is kept until its body is gone.
    if (followed_ == person_ || !worms[static_cast<size_t>(followed_)]->hasBody()) {
        const int next = nextLiving(round, followed_, 1);
        if (next >= 0)
            followed_ = next;
    }
}

void Spectator::turn(const SceneManager& round, int direction)
{
    if (!watching() || round.decided() || direction == 0)
        return;
    const int next = nextLiving(round, followed_, direction > 0 ? 1 : -1);
    if (next >= 0)
        followed_ = next;
}
