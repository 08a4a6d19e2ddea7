// The places a worm's head can be on a level, as cells of a coarse grid:
// every cell a head at its clearance over a surface passes through, and
// which of them touch. A hard computer counts on it how much room a pocket
// of bodies leaves it before it goes in. Built from the level's own ray
// tests once a level and shared, never changed after: the bodies are laid
// on it afresh for every thought in sets of cells of the thinker's own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "math/vec3.h"

class SceneManager;

class WalkGrid {
public:
    static constexpr float CELL = 0.06f;

    explicit WalkGrid(const SceneManager& scene);
    // The grid of the scene's level, made the first time a level of those
    // very surfaces asks and kept for the next rounds on it (and for the
    // copies of a round that fair starts try out).
    static std::shared_ptr<const WalkGrid> of(const SceneManager& scene);

    int cellCount() const { return static_cast<int>(firstNeighbour_.size()) - 1; }
    // The walkable cell at p, or the nearest of its neighbours that is;
    // -1 when none is (p off the level).
    int cellAt(vec3 p) const;

    // A set of blocked cells that can be emptied at once: a mark is current
    // only while it carries the set's stamp.
    class Blocked {
    public:
        void clear();
        void block(int cell) { marks_[static_cast<size_t>(cell)] = stamp_; }
        bool blocked(int cell) const { return marks_[static_cast<size_t>(cell)] == stamp_; }

    private:
        friend class WalkGrid;
        std::vector<uint32_t> marks_;
        uint32_t stamp_ = 0;
    };
    void prepare(Blocked& blocked) const;
    // Blocks every walkable cell whose centre is within `radius` (at most
    // one cell) of p.
    void blockAround(vec3 p, float radius, Blocked& blocked) const;

    // What a count of room needs besides the grid, kept by whoever counts.
    struct Search {
        std::vector<int> queue;
        Blocked seen;
    };
    // How many cells can be reached from `start` through cells blocked in
    // neither set, counting up to `enough`. A blocked start still counts
    // itself: a head stands where it stands.
    int room(int start, const Blocked& bodies, const Blocked& way, int enough, Search& search) const;

private:
    int indexOf(int x, int y, int z) const { return (z * ny_ + y) * nx_ + x; }
    bool cellCoordinates(vec3 p, int& x, int& y, int& z) const;
    // Calls visit(cell) for each walkable cell of the 27 around and at (x, y, z).
    template <typename Visit>
    void forCellsAround(int x, int y, int z, Visit visit) const
    {
        for (int dz = -1; dz <= 1; ++dz)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int ax = x + dx, ay = y + dy, az = z + dz;
                    if (ax < 0 || ay < 0 || az < 0 || ax >= nx_ || ay >= ny_ || az >= nz_)
                        continue;
                    const int cell = cellOfIndex_[static_cast<size_t>(indexOf(ax, ay, az))];
                    if (cell >= 0)
                        visit(cell);
                }
    }

    vec3 origin_;
    int nx_ = 0, ny_ = 0, nz_ = 0;
    std::vector<int> cellOfIndex_;      // dense grid -> walkable cell or -1
    std::vector<vec3> centre_;          // per walkable cell
    std::vector<int> firstNeighbour_;   // per walkable cell, into neighbours_, plus an end
    std::vector<int> neighbours_;
};
