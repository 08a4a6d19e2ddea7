// The view volume decides which body balls a view skips: a sphere it calls
// hidden must really lie outside the camera's view, or the picture loses it.
#include <gtest/gtest.h>

#include "math/mat4.h"
#include "math/viewvolume.h"

namespace {

// A 90-degree square view from (0, 0, 5) towards the origin, depth 1..20,
// through a model matrix that moves and scales the object's coordinates.
const mat4 CAMERA = mat4::perspective(90.0f, 1.0f, 1.0f, 20.0f) *
                    mat4::lookAt(vec3(0.0f, 0.0f, 5.0f), vec3(0.0f, 0.0f, 0.0f), vec3(0.0f, 1.0f, 0.0f));

} // namespace

TEST(ViewVolume, HidesOnlySpheresWhollyOutsideEveryBound)
{
    struct Case {
        const char* what;
        vec3 centre;
        float radius;
        bool mayShow;
    };
    // At the origin, 5 in front of the camera, the view spans -5..5 across;
    // a point there lies (x - 5) / sqrt 2 outside the right bound.
    const Case cases[] = {
        {"at the centre", vec3(0.0f, 0.0f, 0.0f), 0.1f, true},
        {"beyond the right edge", vec3(5.3f, 0.0f, 0.0f), 0.1f, false},
        {"straddling the right edge", vec3(5.1f, 0.0f, 0.0f), 0.2f, true},
        {"beyond the left edge", vec3(-5.3f, 0.0f, 0.0f), 0.1f, false},
        {"above the top", vec3(0.0f, 5.3f, 0.0f), 0.1f, false},
        {"below the bottom", vec3(0.0f, -5.3f, 0.0f), 0.1f, false},
        {"behind the camera", vec3(0.0f, 0.0f, 6.0f), 0.5f, false},
        {"touching the near plane", vec3(0.0f, 0.0f, 4.3f), 0.5f, true},
        {"beyond the far plane", vec3(0.0f, 0.0f, -15.5f), 0.3f, false},
        {"just inside the far plane", vec3(0.0f, 0.0f, -14.8f), 0.3f, true},
    };
    const ViewVolume view(CAMERA);
    for (const Case& c : cases)
        EXPECT_EQ(view.mayShow(c.centre, c.radius), c.mayShow) << c.what;
}

TEST(ViewVolume, WorksInTheObjectsOwnCoordinates)
{
    // The object is shifted 10 to the right and halved: its point (-20, 0, 0)
    // lies at the view's centre, its point (0, 0, 0) far off to the right.
    const mat4 model = mat4::translation(10.0f, 0.0f, 0.0f) * mat4::scale(0.5f);
    const ViewVolume view(CAMERA * model);
    EXPECT_TRUE(view.mayShow(vec3(-20.0f, 0.0f, 0.0f), 0.1f));
    EXPECT_FALSE(view.mayShow(vec3(0.0f, 0.0f, 0.0f), 0.1f));
    // Object x -9.3 is world x 5.35, 0.25 outside the right bound: an object
    // radius of 0.4 (0.2 in the world) falls short of the view, 0.6 reaches in.
    EXPECT_FALSE(view.mayShow(vec3(-9.3f, 0.0f, 0.0f), 0.4f));
    EXPECT_TRUE(view.mayShow(vec3(-9.3f, 0.0f, 0.0f), 0.6f));
}
