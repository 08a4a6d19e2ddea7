// The world-space ray test every scene object inherits: rays carried into
// object space and hits carried back as world distances and world normals.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/gameobject.h"

namespace {

// The plane z = 0 of its object space, hit from either side.
class PlaneObject : public GameObject {
public:
    explicit PlaneObject(const mat4& placement) : placement_(placement) {}

    mat4 modelMatrix() const override { return placement_; }
    bool intersectLocal(const ray& r, float& t, vec3& point, vec3& normal) const override
    {
        lastLocalRay = r;
        t = NAN;
        point = vec3();
        normal = vec3();
        const float along = -r.origin.z / r.direction.z;
        if (!(along >= 0.0f))
            return false;
        t = along;
        point = r.at(along);
        normal = vec3(0, 0, 1);
        return true;
    }
    void updateBounds() override {}

    mutable ray lastLocalRay;

private:
    mat4 placement_;
};

bool allNaN(vec3 v)
{
    return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z);
}

} // namespace

TEST(GameObject, WorldDistanceUnderScale)
{
    // Locally the hit is 2 units away; the object is three times larger.
    const PlaneObject plane(mat4::scale(3));
    for (float length : {1.0f, 10.0f, 0.25f}) {
        float t = 0.0f;
        vec3 point, normal;
        ASSERT_TRUE(plane.intersect(ray(vec3(0, 0, 6), vec3(0, 0, -length)), t, point, normal));
        EXPECT_FLOAT_EQ(t, 6.0f) << "direction length " << length;
        EXPECT_EQ(point, vec3(0, 0, 0));
        EXPECT_EQ(normal, vec3(0, 0, 1));
        // Object space always gets a unit direction.
        EXPECT_FLOAT_EQ(plane.lastLocalRay.direction.length(), 1.0f);
        EXPECT_FLOAT_EQ(plane.lastLocalRay.origin.z, 2.0f);
    }
}

TEST(GameObject, WorldPointAndNormalOfATiltedSquashedPlane)
{
    // Tilted 45 degrees about x after squashing y by 4: the plane stays a
    // plane, but the model matrix would tilt its normal wrongly; the inverse
    // transpose keeps it square to the plane.
    const float c = std::sqrt(0.5f);
    const mat4 tilt(1, 0, 0, 0, 0, c, -c, 0, 0, c, c, 0, 0, 0, 0, 1);
    const mat4 placement = mat4::translation(0, 0, 1) * tilt * mat4::scale(1, 4, 1);
    const PlaneObject plane(placement);
    float t = 0.0f;
    vec3 point, normal;
    ASSERT_TRUE(plane.intersect(ray(vec3(0, 0, 5), vec3(0, 0, -1)), t, point, normal));
    EXPECT_NEAR(t, 4.0f, 1e-5f);
    EXPECT_NEAR((point - vec3(0, 0, 1)).length(), 0.0f, 1e-5f);
    EXPECT_NEAR(normal.length(), 1.0f, 1e-6f);
    // The plane's directions in the world: x, and tilt * y.
    EXPECT_NEAR(normal.dot(vec3(1, 0, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(normal.dot(vec3(0, c, c)), 0.0f, 1e-6f);
}

TEST(GameObject, MissLeavesEveryOutputNaN)
{
    const PlaneObject plane(mat4::translation(0, 0, -1));
    float t = 7.0f;
    vec3 point(1, 2, 3), normal(4, 5, 6);
    EXPECT_FALSE(plane.intersect(ray(vec3(0, 0, 5), vec3(0, 0, 1)), t, point, normal));
    EXPECT_TRUE(std::isnan(t));
    EXPECT_TRUE(allNaN(point));
    EXPECT_TRUE(allNaN(normal));
}

TEST(GameObject, DefaultInverseIsTheInverseOfThePlacement)
{
    const mat4 placement = mat4::translation(1, 2, 3) * mat4::scale(2, 0.5f, 4);
    const PlaneObject plane(placement);
    const mat4 product = plane.inverseModelMatrix() * placement;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], mat4::IDENTITY.m[i], 1e-6f) << i;
}
