// The ray queries under every worm's probe: a world-space ray against a
// placed ellipsoid (hit and miss), and the 4x4 inverse a surface computes
// once instead of per query.
#include <benchmark/benchmark.h>

#include "math/mat4.h"
#include "math/random.h"
#include "scene/spheresurface.h"

namespace {

const mat4 PLACEMENT = mat4::translation(0.3f, -0.2f, 0.1f) * mat4::scale(1.0f, 1.0f, 0.2f);

void surfaceIntersect(benchmark::State& state, float aimOffset)
{
    const SphereSurface surface(nullptr, PLACEMENT);
    Random random(1u);
    ray rays[64];
    for (ray& r : rays) {
        const vec3 origin(static_cast<float>(random.uniform() * 4 - 2), static_cast<float>(random.uniform() * 4 - 2),
                          3.0f);
        rays[&r - rays] = ray(origin, (vec3(aimOffset, 0, 0) - origin).normalized());
    }
    int i = 0;
    for (auto _ : state) {
        float t = 0.0f;
        vec3 point, normal;
        benchmark::DoNotOptimize(surface.intersect(rays[i++ & 63], t, point, normal));
        benchmark::DoNotOptimize(t);
    }
}

void BM_SurfaceIntersectHit(benchmark::State& state)
{
    surfaceIntersect(state, 0.3f);
}
BENCHMARK(BM_SurfaceIntersectHit);

void BM_SurfaceIntersectMiss(benchmark::State& state)
{
    surfaceIntersect(state, 40.0f);
}
BENCHMARK(BM_SurfaceIntersectMiss);

void BM_Mat4Inverse(benchmark::State& state)
{
    mat4 m = PLACEMENT * mat4::lookAt(vec3(1, 2, 5), vec3::ZERO, vec3(0, 1, 0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        benchmark::DoNotOptimize(m.inverse());
    }
}
BENCHMARK(BM_Mat4Inverse);

} // namespace

BENCHMARK_MAIN();
