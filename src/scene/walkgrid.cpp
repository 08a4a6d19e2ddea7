#include "scene/walkgrid.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <typeinfo>
#include <utility>

#include "math/ray.h"
#include "scene/player.h"
#include "scene/scenemanager.h"
#include "scene/surface.h"

namespace {

// Directions spread over the unit sphere: a grid on each face of a cube,
// pushed out onto the sphere. Square roots only, which every machine
// rounds alike: the grid must come out the same wherever the round is run.
template <typename Visit>
void forCubeDirections(int perSide, Visit visit)
{
    for (int face = 0; face < 6; ++face)
        for (int i = 0; i < perSide; ++i)
            for (int j = 0; j < perSide; ++j) {
                const float a = (2.0f * static_cast<float>(i) + 1.0f) / static_cast<float>(perSide) - 1.0f;
                const float b = (2.0f * static_cast<float>(j) + 1.0f) / static_cast<float>(perSide) - 1.0f;
                const float sign = face % 2 == 0 ? 1.0f : -1.0f;
                const vec3 d = face / 2 == 0 ? vec3(sign, a, b) : face / 2 == 1 ? vec3(a, sign, b) : vec3(a, b, sign);
                visit(d.normalized());
            }
}

// Inside a convex surface, a line through p meets it on both sides.
bool inside(const Surface& s, vec3 p, vec3 direction)
{
    float t = 0.0f;
    vec3 point, normal;
    return s.intersect(ray(p, direction), t, point, normal) && s.intersect(ray(p, -direction), t, point, normal);
}

} // namespace

WalkGrid::WalkGrid(const SceneManager& scene)
{
    const float margin = Player::CLEARANCE + 2.0f * CELL;
    origin_ = scene.bounds().min - vec3(margin);
    const vec3 size = scene.bounds().size() + vec3(2.0f * margin);
    nx_ = std::max(1, static_cast<int>(std::ceil(size.x / CELL)));
    ny_ = std::max(1, static_cast<int>(std::ceil(size.y / CELL)));
    nz_ = std::max(1, static_cast<int>(std::ceil(size.z / CELL)));
    cellOfIndex_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_) * static_cast<size_t>(nz_), -1);

    // Sample every surface densely enough that no cell of its shell is
    // skipped: rays from outside its own box towards its centre find its
    // points and normals; a head's place over a point buried in another
    // surface is no place.
    const auto& surfaces = scene.surfaces();
    for (const auto& s : surfaces) {
        const mat4 m = s->modelMatrix();
        const vec3 c = s->localBounds.center();
        const vec3 e = s->localBounds.size() * 0.5f;
        float longest = 0.0f;
        for (const vec3 axis : {vec3(e.x, 0.0f, 0.0f), vec3(0.0f, e.y, 0.0f), vec3(0.0f, 0.0f, e.z)})
            longest = std::max(longest, m.transformVector(axis).length());
        // A cube face's grid is coarsest on the sphere at the face's middle,
        // 2 / perSide apart, and the surface stretches the sphere by at most
        // `longest`: its points come at most half a cell apart.
        const int perSide = std::clamp(static_cast<int>(std::ceil(longest * 2.0f / (0.5f * CELL))), 4, 400);
        const vec3 centre = m.transformPoint(c);
        forCubeDirections(perSide, [&](vec3 u) {
            const vec3 from = m.transformPoint(c + vec3(u.x * e.x, u.y * e.y, u.z * e.z) * 2.0f);
            float t = 0.0f;
            vec3 point, normal;
            if (!s->intersect(ray(from, (centre - from).normalized()), t, point, normal))
                return;
            const vec3 head = point + normal * Player::CLEARANCE;
            bool buried = false;
            for (const auto& other : surfaces)
                buried = buried || (other.get() != s.get() && inside(*other, head, normal));
            int x = 0, y = 0, z = 0;
            if (buried || !cellCoordinates(head, x, y, z))
                return;
            int& cell = cellOfIndex_[static_cast<size_t>(indexOf(x, y, z))];
            if (cell < 0) {
                cell = static_cast<int>(centre_.size());
                centre_.push_back(origin_ + vec3(x + 0.5f, y + 0.5f, z + 0.5f) * CELL);
            }
        });
    }

    // Touching cells, the 26 around each.
    firstNeighbour_.reserve(centre_.size() + 1);
    for (size_t cell = 0; cell < centre_.size(); ++cell) {
        firstNeighbour_.push_back(static_cast<int>(neighbours_.size()));
        int x = 0, y = 0, z = 0;
        cellCoordinates(centre_[cell], x, y, z);
        forCellsAround(x, y, z, [&](int other) {
            if (other != static_cast<int>(cell))
                neighbours_.push_back(other);
        });
    }
    firstNeighbour_.push_back(static_cast<int>(neighbours_.size()));
}

std::shared_ptr<const WalkGrid> WalkGrid::of(const SceneManager& scene)
{
    // A level is known by the kind and placement of each of its surfaces.
    std::vector<float> key;
    for (const auto& s : scene.surfaces()) {
        key.push_back(static_cast<float>(typeid(*s).hash_code() % 16777216u));
        const mat4 m = s->modelMatrix();
        key.insert(key.end(), m.m, m.m + 16);
    }
    static std::mutex guard;
    static std::vector<std::pair<std::vector<float>, std::shared_ptr<const WalkGrid>>> kept;
    const std::lock_guard<std::mutex> lock(guard);
    for (const auto& [k, grid] : kept)
        if (k == key)
            return grid;
    // The game has four levels; a few more (tests, tools) are not kept long.
    constexpr size_t KEPT = 8;
    if (kept.size() == KEPT)
        kept.erase(kept.begin());
    kept.emplace_back(key, std::make_shared<const WalkGrid>(scene));
    return kept.back().second;
}

bool WalkGrid::cellCoordinates(vec3 p, int& x, int& y, int& z) const
{
    const vec3 g = (p - origin_) * (1.0f / CELL);
    if (!(g.x >= 0.0f && g.y >= 0.0f && g.z >= 0.0f))
        return false;
    x = static_cast<int>(g.x);
    y = static_cast<int>(g.y);
    z = static_cast<int>(g.z);
    return x < nx_ && y < ny_ && z < nz_;
}

int WalkGrid::cellAt(vec3 p) const
{
    int x = 0, y = 0, z = 0;
    if (!cellCoordinates(p, x, y, z))
        return -1;
    const int here = cellOfIndex_[static_cast<size_t>(indexOf(x, y, z))];
    if (here >= 0)
        return here;
    int nearest = -1;
    float nearestSquared = 0.0f;
    forCellsAround(x, y, z, [&](int cell) {
        const float ds = (centre_[static_cast<size_t>(cell)] - p).squaredLength();
        if (nearest < 0 || ds < nearestSquared) {
            nearest = cell;
            nearestSquared = ds;
        }
    });
    return nearest;
}

void WalkGrid::prepare(Blocked& blocked) const
{
    if (blocked.marks_.size() != centre_.size()) {
        blocked.marks_.assign(centre_.size(), 0);
        blocked.stamp_ = 0;
    }
    blocked.clear();
}

void WalkGrid::Blocked::clear()
{
    if (++stamp_ == 0) {
        std::fill(marks_.begin(), marks_.end(), 0u);
        stamp_ = 1;
    }
}

void WalkGrid::blockAround(vec3 p, float radius, Blocked& blocked) const
{
    int x = 0, y = 0, z = 0;
    if (!cellCoordinates(p, x, y, z))
        return;
    const float radiusSquared = radius * radius;
    forCellsAround(x, y, z, [&](int cell) {
        if ((centre_[static_cast<size_t>(cell)] - p).squaredLength() < radiusSquared)
            blocked.block(cell);
    });
}

int WalkGrid::room(int start, const Blocked& bodies, const Blocked& way, int enough, Search& search) const
{
    if (start < 0)
        return 0;
    prepare(search.seen);
    std::vector<int>& queue = search.queue;
    queue.clear();
    queue.push_back(start);
    search.seen.block(start);
    for (size_t next = 0; next < queue.size() && static_cast<int>(queue.size()) < enough; ++next) {
        const int cell = queue[next];
        for (int n = firstNeighbour_[static_cast<size_t>(cell)]; n < firstNeighbour_[static_cast<size_t>(cell) + 1];
             ++n) {
            const int other = neighbours_[static_cast<size_t>(n)];
            if (search.seen.blocked(other) || bodies.blocked(other) || way.blocked(other))
                continue;
            search.seen.block(other);
            queue.push_back(other);
        }
    }
    return std::min(static_cast<int>(queue.size()), enough);
}
