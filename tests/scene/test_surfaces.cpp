// Playing surfaces: the world-space ray tests the worms steer by, on balls
// and ellipsoids, and the bounds the level's box is made from; and the
// meshes the round's drawing makes of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "meshrecorder.h"
#include "scene/spheregeometry.h"
#include "scene/spheresurface.h"
#include "scene/surfacemesh.h"
#include "scene/torussurface.h"

namespace {

void expectVecNear(vec3 actual, vec3 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR((actual - expected).length(), 0.0f, tolerance) << toString(actual) << " vs " << toString(expected);
}

bool allNaN(vec3 v)
{
    return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z);
}

} // namespace

TEST(SphereSurface, WorldRayCases)
{
    const float s = std::sqrt(0.5f);
    const struct {
        const char* name;
        mat4 transform;
        ray r;
        float t;
        vec3 point, normal;
    } cases[] = {
        {"unit ball from outside", mat4::IDENTITY, ray(vec3(0, 0, 5), vec3(0, 0, -1)), 4, vec3(0, 0, 1),
         vec3(0, 0, 1)},
        {"from the centre", mat4::IDENTITY, ray(vec3::ZERO, vec3(s, s, 0)), 1, vec3(s, s, 0), vec3(s, s, 0)},
        {"on the ball, outward", mat4::IDENTITY, ray(vec3(1, 0, 0), vec3(1, 0, 0)), 0, vec3(1, 0, 0),
         vec3(1, 0, 0)},
        {"on the ball, inward", mat4::IDENTITY, ray(vec3(1, 0, 0), vec3(-1, 0, 0)), 2, vec3(-1, 0, 0),
         vec3(-1, 0, 0)},
        {"grazing", mat4::IDENTITY, ray(vec3(0, 1, 3), vec3(0, 0, -1)), 3, vec3(0, 1, 0), vec3(0, 1, 0)},
        {"ball scaled 0.8", mat4::scale(0.8f), ray(vec3(0, 0, 5), vec3(0, 0, -1)), 4.2f, vec3(0, 0, 0.8f),
         vec3(0, 0, 1)},
        {"moved ball", mat4::translation(0, 1.5f, 0) * mat4::scale(0.5f), ray(vec3(0, 5, 0), vec3(0, -2, 0)), 3,
         vec3(0, 2, 0), vec3(0, 1, 0)},
        // World distances along a non-uniformly scaled ellipsoid's axes.
        {"ellipsoid, long axis", mat4::scale(2, 1, 0.2f), ray(vec3(5, 0, 0), vec3(-1, 0, 0)), 3, vec3(2, 0, 0),
         vec3(1, 0, 0)},
        {"ellipsoid, short axis", mat4::scale(2, 1, 0.2f), ray(vec3(0, 0, -5), vec3(0, 0, 3)), 4.8f,
         vec3(0, 0, -0.2f), vec3(0, 0, -1)},
        {"ellipsoid, from inside", mat4::scale(2, 1, 0.2f), ray(vec3(0.5f, 0, 0), vec3(1, 0, 0)), 1.5f,
         vec3(2, 0, 0), vec3(1, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SphereSurface surface(nullptr, c.transform);
        float t = 0.0f;
        vec3 point, normal;
        ASSERT_TRUE(surface.intersect(c.r, t, point, normal));
        EXPECT_NEAR(t, c.t, 1e-5f);
        expectVecNear(point, c.point);
        expectVecNear(normal, c.normal);
    }
}

TEST(SphereSurface, MissesLeaveNaN)
{
    const ray misses[] = {
        ray(vec3(0, 0, 5), vec3(0, 0, 1)),      // the ball is behind
        ray(vec3(0, 1.01f, 5), vec3(0, 0, -1)), // passes beside it
        ray(vec3(0, 0.25f, 5), vec3(0, 0, -1)), // inside the unit ball's shadow, outside the flat ellipsoid's
    };
    const SphereSurface flat(nullptr, mat4::scale(1, 0.2f, 1));
    for (const ray& r : misses) {
        float t = 1.0f;
        vec3 point(0, 0, 0), normal(0, 0, 0);
        EXPECT_FALSE(flat.intersect(r, t, point, normal)) << toString(r);
        EXPECT_TRUE(std::isnan(t));
        EXPECT_TRUE(allNaN(point));
        EXPECT_TRUE(allNaN(normal));
    }
}

TEST(SphereSurface, EllipsoidNormalIsSquareToTheEllipsoid)
{
    // The level-1 disc: scale (1, 1, 0.2), here also moved.
    const SphereSurface disc(nullptr, mat4::translation(0.5f, 0, 0) * mat4::scale(1, 1, 0.2f));
    const ray slanted(vec3(3, 1, 2), (vec3(0.9f, 0.3f, 0.1f) - vec3(3, 1, 2)).normalized());
    float t = 0.0f;
    vec3 point, normal;
    ASSERT_TRUE(disc.intersect(slanted, t, point, normal));
    const vec3 local(point.x - 0.5f, point.y, point.z / 0.2f);
    EXPECT_NEAR(local.length(), 1.0f, 1e-5f); // on the ellipsoid
    EXPECT_NEAR(t, (point - slanted.origin).length(), 1e-5f);
    EXPECT_NEAR(normal.length(), 1.0f, 1e-6f);
    // The gradient of x^2 + y^2 + (z / 0.2)^2.
    const vec3 gradient = vec3(local.x, local.y, local.z / 0.2f).normalized();
    expectVecNear(normal, gradient);
    // Which is not the unit sphere's normal carried along by the scale.
    EXPECT_LT(normal.dot(vec3(local.x, local.y, local.z * 0.2f).normalized()), 0.99f);
}

TEST(SphereSurface, InverseIsStoredAndBoundsAreTheUnitBox)
{
    const mat4 placement = mat4::translation(0, -1.2f, 0) * mat4::scale(0.8f, 0.8f, 0.4f);
    SphereSurface surface(nullptr, placement);
    EXPECT_EQ(surface.modelMatrix(), placement);
    EXPECT_EQ(surface.inverseModelMatrix(), placement.inverse());
    EXPECT_TRUE(std::isnan(surface.localBounds.min.x)); // not before updateBounds
    surface.updateBounds();
    EXPECT_EQ(surface.localBounds.min, vec3(-1, -1, -1));
    EXPECT_EQ(surface.localBounds.max, vec3(1, 1, 1));
    const box3 world = surface.localBounds.transformed(surface.modelMatrix());
    expectVecNear(world.min, vec3(-0.8f, -2.0f, -0.4f));
    expectVecNear(world.max, vec3(0.8f, -0.4f, 0.4f));
}

TEST(TorusSurface, NeverHitAndBoxedAroundTheTube)
{
    TorusSurface torus(nullptr, mat4::IDENTITY, torus3(2.0f, 0.3f, 0.5f));
    float t = 1.0f;
    vec3 point(0, 0, 0), normal(0, 0, 0);
    // Straight through the tube.
    EXPECT_FALSE(torus.intersect(ray(vec3(2, 0, 5), vec3(0, 0, -1)), t, point, normal));
    EXPECT_TRUE(std::isnan(t));
    EXPECT_TRUE(allNaN(point));
    EXPECT_TRUE(allNaN(normal));
    torus.updateBounds();
    EXPECT_EQ(torus.localBounds.min, vec3(-2.5f, -2.5f, -0.3f));
    EXPECT_EQ(torus.localBounds.max, vec3(2.5f, 2.5f, 0.3f));
}

TEST(SurfaceMesh, EachSurfaceGetsTheMeshOfItsShape)
{
    const SphereSurface ball(nullptr, mat4::scale(0.8f));
    const TorusSurface ring(nullptr, mat4::IDENTITY, torus3(2.0f, 0.3f, 0.5f));
    const auto ballMesh = makeSurfaceMesh(ball);
    const auto ringMesh = makeSurfaceMesh(ring);
    const auto* sphere = dynamic_cast<const SphereSurfaceMesh*>(ballMesh.get());
    const auto* torus = dynamic_cast<const TorusSurfaceMesh*>(ringMesh.get());
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(torus, nullptr);
    EXPECT_EQ(&sphere->surface(), &ball);
    EXPECT_EQ(&torus->surface(), &ring);
    EXPECT_EQ(sphere->geometry().rings(), 40);
    EXPECT_EQ(sphere->geometry().slices(), 80);
    EXPECT_EQ(torus->geometry().tubeSteps(), TorusSurfaceMesh::TUBE_STEPS);
    EXPECT_EQ(torus->geometry().shape().R, 2.0f);
    EXPECT_EQ(torus->hidingRadius(), 0.0f); // drawn from any side: it hides nothing
}

TEST(SphereSurfaceMesh, FacesBuriedInAnotherSurfaceAreHiddenAndNoOthers)
{
    // A bar whose end runs into a ball, as on the game's levels: the bar's
    // faces inside the ball go, and the ball's faces round the hole where the
    // bar enters it; every face outside the other shape stays.
    const SphereSurface barSurface(nullptr, mat4::scale(0.2f, 1.6f, 0.2f));
    const SphereSurface ballSurface(nullptr, mat4::translation(0.0f, 1.2f, 0.0f) * mat4::scale(0.8f));
    SphereSurfaceMesh bar(barSurface);
    SphereSurfaceMesh ball(ballSurface);
    const std::vector<const SurfaceMesh*> both = {&bar, &ball};
    bar.hideFacesInside(both);
    ball.hideFacesInside(both);
    auto check = [](const SphereSurfaceMesh& drawing, const SphereSurfaceMesh& otherDrawing) {
        const Surface& surface = drawing.surface();
        const Surface& other = otherDrawing.surface();
        const SphereGeometry& mesh = drawing.geometry();
        int hidden = 0;
        for (int row = 0; row < mesh.rings(); ++row)
            for (int slice = 0; slice < mesh.slices(); ++slice) {
                vec3 corners[4];
                const int count = mesh.faceCorners(row, slice, corners);
                float farthest = 0.0f; // from the other's centre, in its own units
                for (int k = 0; k < count; ++k) {
                    const vec3 world = surface.modelMatrix().transformPoint(corners[k]);
                    farthest = std::max(farthest, other.inverseModelMatrix().transformPoint(world).length());
                }
                if (!mesh.faceShown(row, slice)) {
                    EXPECT_LT(farthest, otherDrawing.hidingRadius()) << row << ", " << slice;
                    ++hidden;
                } else {
                    EXPECT_GT(farthest, 0.9f) << "a face deep inside the other shape is drawn: " << row << ", "
                                              << slice;
                }
            }
        EXPECT_EQ(hidden, mesh.hiddenFaces());
        return hidden;
    };
    EXPECT_GT(check(bar, ball), 500) << "the bar's end inside the ball";
    EXPECT_GT(check(ball, bar), 0) << "the cap round the bar's way in";
    EXPECT_LT(ball.geometry().hiddenFaces(), 100);

    // A ball that only touches the bar's tip buries nothing.
    const SphereSurface touchingSurface(nullptr, mat4::translation(0.0f, 2.4f, 0.0f) * mat4::scale(0.8f));
    SphereSurfaceMesh bar2(barSurface);
    const SphereSurfaceMesh touching(touchingSurface);
    bar2.hideFacesInside({&bar2, &touching});
    EXPECT_EQ(bar2.geometry().hiddenFaces(), 0);
}

TEST(SphereSurfaceMesh, TheHidingBallLiesInsideEveryFaceOfTheDrawnMesh)
{
    // Body balls behind a surface are skipped by its hiding radius: every
    // face the mesh draws must lie at least that far from the centre, or a
    // skipped ball could have shown between the faces and the sphere.
    const SphereSurface surface(nullptr, mat4::IDENTITY);
    const SphereSurfaceMesh drawing(surface);
    const float hiding = drawing.hidingRadius();
    EXPECT_GT(hiding, 0.95f) << "so small it hides little";
    Recording<SphereGeometry> mesh(drawing.geometry().rings(), drawing.geometry().slices(),
                                   drawing.geometry().radius(), true);
    mesh.draw();
    const auto faces = facesOf(mesh.primitives);
    ASSERT_FALSE(faces.empty());
    float nearest = 2.0f;
    for (const auto& face : faces) {
        // Any split of a quad into triangles.
        for (size_t a = 0; a < face.size(); ++a) {
            const vec3& p = face[a];
            const vec3& q = face[(a + 1) % face.size()];
            const vec3& r = face[(a + 2) % face.size()];
            const vec3 normal = (q - p).cross(r - p);
            if (normal.length() < 1e-9f)
                continue;
            nearest = std::min(nearest, std::fabs(p.dot(normal.normalized())));
        }
    }
    EXPECT_GE(nearest, hiding);
}
