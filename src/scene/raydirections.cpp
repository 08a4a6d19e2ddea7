/*
 * Builds two tables of unit vectors from one template, each on its first request, and hands out
 * the same table by reference after that.
 */
#include "scene/raydirections.h"

#include <cmath>

#include "math/common.h"

namespace {

// elevations x 8 azimuths (multiples of 45 degrees), elevation by elevation.
template <size_t N>
std::array<vec3, N> fan(double firstElevation, double elevationStep)
{
    std::array<vec3, N> directions;
    // N must be a multiple of 8, or the last entries are never written. Probe entry 12 has i = 1
    // and j = 4: elevation -70, azimuth 180 degrees. At the poles the eight azimuths nearly
    // coincide.
    for (size_t i = 0; i < N / 8; ++i) {
        const double theta = (firstElevation + elevationStep * static_cast<double>(i)) * scalar::PI / 180.0;
        for (size_t j = 0; j < 8; ++j) {
            const double phi = static_cast<double>(j) * 45.0 * scalar::PI / 180.0;
            const vec3 d(static_cast<float>(std::cos(theta) * std::cos(phi)),
                         static_cast<float>(std::cos(theta) * std::sin(phi)), static_cast<float>(std::sin(theta)));
            directions[i * 8 + j] = d.normalized();
        }
    }
    return directions;
}

} // namespace

const std::array<vec3, PROBE_DIRECTIONS>& probeDirections()
{
    static const std::array<vec3, PROBE_DIRECTIONS> directions = fan<PROBE_DIRECTIONS>(-90.0, 20.0);
    return directions;
}

const std::array<vec3, FREE_TEST_DIRECTIONS>& freeTestDirections()
{
    static const std::array<vec3, FREE_TEST_DIRECTIONS> directions = fan<FREE_TEST_DIRECTIONS>(-90.0, 180.0 / 7.0);
    return directions;
}
