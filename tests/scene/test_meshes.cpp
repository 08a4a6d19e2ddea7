// Sphere, power-up and torus meshes: the vertex rows, what each draw sends,
// and the winding that makes the outside the front face under the game's
// mirrored view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "math/common.h"
#include "math/mat4.h"
#include "math/vec4.h"
#include "meshrecorder.h"
#include "scene/spheregeometry.h"
#include "scene/torusgeometry.h"

namespace {

// Only the sign of this normal's dot products is used, so it is left unnormalised: its length is
// twice the face's area. It points to the side from which the corners run counter-clockwise; the
// unit square (0,0), (1,0), (1,1), (0,1) gives (0, 0, 2).
vec3 faceNormal(const std::vector<vec3>& f)
{
    // Newell's normal: right for quads that are not quite planar too.
    vec3 n = vec3::ZERO;
    for (size_t i = 0; i < f.size(); ++i) {
        const vec3 a = f[i], b = f[(i + 1) % f.size()];
        n += vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n;
}

// The face must have at least one corner, as the sum is divided by the corner count. For a ball
// centred on the origin the result also serves as the outward direction of the face.
vec3 centroid(const std::vector<vec3>& f)
{
    vec3 c = vec3::ZERO;
    for (const vec3& p : f)
        c += p;
    return c / static_cast<float>(f.size());
}

} // namespace

TEST(SphereGeometry, SurfaceMeshRows)
{
    const SphereGeometry mesh(40, 80, 1.0f, true);
    // 40 rings need 39 rows of 80 vertices, 3120 in all; the two poles are kept apart from the
    // rows.
    ASSERT_EQ(mesh.vertices().size(), 3120u);
    // Row r lies at latitude PI * ((r + 1) / 41 - 0.5), so the rows are not symmetric: row 0 is
    // one step from the south pole, while row 38 is two steps from the north pole.
    EXPECT_NEAR(mesh.vertexAt(0, 0).z, -0.99707f, 1e-5f);
    EXPECT_NEAR(mesh.vertexAt(38, 17).z, 0.98828f, 1e-5f);
    EXPECT_EQ(mesh.northPole(), vec3(0, 0, 1));
    EXPECT_EQ(mesh.southPole(), vec3(0, 0, -1));
    // Index r * slices + j, slices running counter-clockwise round +z from +x.
    EXPECT_EQ(mesh.vertexAt(5, 3), mesh.vertices()[5 * 80 + 3]);
    const vec3 v = mesh.vertexAt(20, 20); // phi = 90 degrees
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_GT(v.y, 0.0f);
    for (const vec3& p : mesh.vertices())
        EXPECT_NEAR(p.length(), 1.0f, 1e-6f);
}

TEST(SphereGeometry, DrawSendsTwoFansAndOneStripPerBand)
{
    Recording<SphereGeometry> mesh(40, 80, 1.0f, true);
    mesh.draw();
    // 38 bands between the 39 rows, plus a cap at each pole.
    ASSERT_EQ(mesh.primitives.size(), 40u);
    EXPECT_EQ(mesh.primitives.front().mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    EXPECT_EQ(mesh.primitives.back().mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    // A fan is the pole, the 80 row vertices and the first of them again to close it. A strip
    // below has 81 pairs for the same reason, 162 vertices.
    EXPECT_EQ(mesh.primitives.front().vertices.size(), 82u);
    EXPECT_EQ(mesh.primitives.back().vertices.size(), 82u);
    for (size_t i = 1; i + 1 < mesh.primitives.size(); ++i) {
        EXPECT_EQ(mesh.primitives[i].mode, static_cast<GLenum>(GL_QUAD_STRIP)) << i;
        EXPECT_EQ(mesh.primitives[i].vertices.size(), 162u) << i;
    }
    const auto& south = mesh.primitives.front().vertices;
    EXPECT_EQ(south[0].position, vec3(0, 0, -1));
    EXPECT_EQ(south[1].position, mesh.vertexAt(0, 0));
    EXPECT_EQ(south[2].position, mesh.vertexAt(0, 1));
    EXPECT_EQ(south[81].position, mesh.vertexAt(0, 0));
    // The north fan walks its row backwards, from slice 0 to 79 and down, where the south fan
    // walks forwards. Seen from outside, both caps then wind the same way.
    const auto& north = mesh.primitives.back().vertices;
    EXPECT_EQ(north[0].position, vec3(0, 0, 1));
    EXPECT_EQ(north[1].position, mesh.vertexAt(38, 0));
    EXPECT_EQ(north[2].position, mesh.vertexAt(38, 79));
    EXPECT_EQ(north[81].position, mesh.vertexAt(38, 0));
    // Each pair holds the lower row's vertex, then the upper row's, at the same slice; the last
    // pair returns to slice 0.
    const auto& band = mesh.primitives[1].vertices;
    EXPECT_EQ(band[2].position, mesh.vertexAt(0, 1));
    EXPECT_EQ(band[3].position, mesh.vertexAt(1, 1));
    EXPECT_EQ(band[160].position, mesh.vertexAt(0, 0));
    EXPECT_EQ(band[161].position, mesh.vertexAt(1, 0));
}

TEST(SphereGeometry, HiddenFacesAreLeftOutAndTheRestSentAsBefore)
{
    // Hide the faces in the upper half and a wedge of slices 10..19 (runs
    // that split bands and caps): draw() must send every shown face once,
    // corners in the order faceCorners gives, and no hidden one.
    Recording<SphereGeometry> mesh(12, 24, 1.0f, true);
    // Draw everything once before hiding, to show that facesOf recovers all 12 * 24 = 288 faces.
    // The recording is then emptied so that the second draw is compared alone.
    mesh.draw();
    const auto all = facesOf(mesh.primitives);
    mesh.primitives.clear();
    // A face is hidden only if all its corners pass the same test, so faces that straddle a limit
    // stay shown.
    mesh.hideFaces([](const vec3* corners, int count) {
        bool up = true;
        bool wedge = true;
        for (int k = 0; k < count; ++k) {
            up = up && corners[k].z > 0.3f;
            const float angle = std::atan2(corners[k].y, corners[k].x);
            // Columns are 0.262 rad apart here, so only those at 2.62 and 2.88 fall inside. A cap
            // triangle has the pole as a corner, where x and y are zero and the angle is outside
            // the range, so the wedge takes no cap faces.
            wedge = wedge && angle > 2.5f && angle < 2.9f;
        }
        return up || wedge;
    });
    mesh.draw();
    const auto sent = facesOf(mesh.primitives);
    std::vector<std::vector<vec3>> expected;
    for (int row = 0; row < mesh.rings(); ++row)
        for (int slice = 0; slice < mesh.slices(); ++slice)
            if (mesh.faceShown(row, slice)) {
                vec3 corners[4];
                const int count = mesh.faceCorners(row, slice, corners);
                expected.emplace_back(corners, corners + count);
            }
    // 24 faces make one whole ring, so this demands that more than a ring's worth is hidden.
    EXPECT_GT(mesh.hiddenFaces(), 24);
    EXPECT_EQ(static_cast<int>(expected.size()) + mesh.hiddenFaces(), mesh.rings() * mesh.slices());
    EXPECT_EQ(all.size(), static_cast<size_t>(mesh.rings() * mesh.slices()));
    ASSERT_EQ(sent.size(), expected.size());
    // Flattening the corners makes faces sortable while keeping corner order, so a face sent
    // reversed or starting from another corner would not match.
    auto key = [](const std::vector<vec3>& f) {
        std::vector<float> k;
        for (const vec3& p : f)
            k.insert(k.end(), {p.x, p.y, p.z});
        return k;
    };
    std::vector<std::vector<float>> sentKeys, expectedKeys;
    for (const auto& f : sent)
        sentKeys.push_back(key(f));
    for (const auto& f : expected)
        expectedKeys.push_back(key(f));
    // The order in which faces are sent does not matter, only the set. Sorting keeps duplicates,
    // so a face sent twice in place of another still shows up.
    std::sort(sentKeys.begin(), sentKeys.end());
    std::sort(expectedKeys.begin(), expectedKeys.end());
    EXPECT_EQ(sentKeys, expectedKeys);
}

// The inward flag must change the normals alone: both meshes send the same positions in the same
// order, so the winding does not follow the flag.
TEST(SphereGeometry, RadiusScalesVerticesAndInwardNegatesNormals)
{
    Recording<SphereGeometry> outward(5, 10, 0.04f, true);
    Recording<SphereGeometry> inward(5, 10, 0.04f, false);
    outward.draw();
    inward.draw();
    ASSERT_EQ(outward.primitives.size(), inward.primitives.size());
    for (size_t i = 0; i < outward.primitives.size(); ++i)
        for (size_t k = 0; k < outward.primitives[i].vertices.size(); ++k) {
            const RecordedVertex& o = outward.primitives[i].vertices[k];
            const RecordedVertex& n = inward.primitives[i].vertices[k];
            EXPECT_NEAR(o.position.length(), 0.04f, 1e-7f);
            EXPECT_NEAR(o.normal.length(), 1.0f, 1e-6f);
            EXPECT_GT(o.normal.dot(o.position), 0.0f);
            EXPECT_EQ(n.position, o.position);
            EXPECT_EQ(n.normal, -o.normal);
        }
}

TEST(SphereGeometry, TwoRingsMakeOneRowSharedByBothFans)
{
    Recording<SphereGeometry> mesh(2, 6, 1.0f, true);
    EXPECT_EQ(mesh.vertices().size(), 6u);
    // The single row is not on the equator: sin(-30 degrees) puts it at z = -0.5.
    EXPECT_NEAR(mesh.vertexAt(0, 0).z, std::sin(scalar::PI * (1.0 / 3.0 - 0.5)), 1e-6);
    mesh.draw();
    ASSERT_EQ(mesh.primitives.size(), 2u);
    EXPECT_EQ(mesh.primitives[0].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    EXPECT_EQ(mesh.primitives[1].mode, static_cast<GLenum>(GL_TRIANGLE_FAN));
    // Both entries are slice 2: the south fan counts 0, 1, 2 from entry 1, the north fan 0, 5, 4,
    // 3, 2.
    EXPECT_EQ(mesh.primitives[0].vertices[3].position, mesh.primitives[1].vertices[5].position);
}

TEST(SphereGeometry, OutsideWindsClockwiseInAWorldThatIsRightHanded)
{
    Recording<SphereGeometry> mesh(7, 12, 1.0f, true);
    mesh.draw();
    const auto faces = facesOf(mesh.primitives);
    ASSERT_EQ(faces.size(), 2u * 12u + 5u * 12u);
    for (const auto& face : faces)
        EXPECT_LT(faceNormal(face).dot(centroid(face)), 0.0f) << toString(centroid(face));
}

TEST(SphereGeometry, MirroredViewMakesTheOutsideFrontFacing)
{
    // GL keeps a face whose corners run counter-clockwise in window
    // coordinates (the default front face). Look at the ball from several
    // sides: every face turned towards the eye must come out
    // counter-clockwise, every face turned away clockwise.
    Recording<SphereGeometry> mesh(40, 80, 1.0f, true);
    mesh.draw();
    const auto faces = facesOf(mesh.primitives);
    const mat4 projection = mat4::perspective(60, 1.25f, 0.01f, 100);
    const vec3 eyes[] = {vec3(0, 0, 5), vec3(3, -4, 1), vec3(-2, 0.5f, -4), vec3(0, 6, 0.1f)};
    for (const vec3& eye : eyes) {
        // An up vector parallel to the line of sight gives no usable view, so the eye on the z
        // axis takes y as up instead.
        const mat4 clip = projection * mat4::lookAt(eye, vec3::ZERO, vec3(0, 0, 1).cross(eye).length() > 0.1f
                                                                         ? vec3(0, 0, 1)
                                                                         : vec3(0, 1, 0));
        int front = 0, back = 0;
        for (const auto& face : faces) {
            const float towardsEye = faceNormal(face).dot(eye - centroid(face));
            // Faces seen edge-on project to almost no area, where rounding would decide the sign.
            if (std::fabs(towardsEye) < 1e-6f)
                continue;
            // Shoelace sum over the projected corners: twice the signed area, positive when they
            // run counter-clockwise with y up.
            float area = 0.0f;
            for (size_t i = 0; i < face.size(); ++i) {
                const vec3 a = clip.transformPoint(face[i]);
                const vec3 b = clip.transformPoint(face[(i + 1) % face.size()]);
                area += a.x * b.y - b.x * a.y;
            }
            // Outward normals point away from the face's winding, so a face
            // seen from outside (towardsEye < 0 by that normal) is the front.
            if (towardsEye < 0.0f) {
                EXPECT_GT(area, 0.0f) << "outside face not counter-clockwise from " << toString(eye);
                ++front;
            } else {
                EXPECT_LT(area, 0.0f) << "inside face not clockwise from " << toString(eye);
                ++back;
            }
        }
        // Of the 3200 faces, a good share must land on each side, or the checks in the loop could
        // pass without testing anything.
        EXPECT_GT(front, 1000);
        EXPECT_GT(back, 1000);
    }
}

TEST(TorusGeometry, GridAndStrips)
{
    // Six rows round the tube by eight columns round the axis, stored row by row, so row 1, column
    // 2 is entry 10. The normals are expected at twice the length of the shape's own.
    const torus3 shape(2.0f, 0.3f, 0.5f);
    Recording<TorusGeometry> mesh(shape, 6, 8, 2.0f);
    ASSERT_EQ(mesh.positions().size(), 48u);
    // Row 1 is a sixth of the way round the tube, column 2 a quarter round the axis.
    const float u = static_cast<float>(scalar::PI / 3.0), v = static_cast<float>(scalar::PI / 2.0);
    EXPECT_NEAR((mesh.positions()[1 * 8 + 2] - shape.point(u, v)).length(), 0.0f, 1e-6f);
    EXPECT_NEAR((mesh.normals()[1 * 8 + 2] - shape.normal(u, v) * 2.0f).length(), 0.0f, 1e-6f);

    mesh.draw();
    // One strip per row, as the tube closes on itself and has no caps; each has 8 + 1 pairs, 18
    // vertices.
    ASSERT_EQ(mesh.primitives.size(), 6u);
    for (const auto& p : mesh.primitives) {
        EXPECT_EQ(p.mode, static_cast<GLenum>(GL_QUAD_STRIP));
        EXPECT_EQ(p.vertices.size(), 18u);
    }
    // Even entries come from row 0 and odd ones from row 1, eight places further on in the arrays;
    // the last pair repeats column 0.
    const auto& first = mesh.primitives[0].vertices;
    EXPECT_EQ(first[0].position, mesh.positions()[0]);
    EXPECT_EQ(first[1].position, mesh.positions()[8]);
    EXPECT_EQ(first[2].position, mesh.positions()[7]);
    EXPECT_EQ(first[3].position, mesh.positions()[15]);
    EXPECT_EQ(first[17].position, mesh.positions()[8]);
    EXPECT_EQ(first[1].normal, mesh.normals()[8]);
    // The closing band joins the last row to row 0.
    const auto& closing = mesh.primitives[5].vertices;
    EXPECT_EQ(closing[0].position, mesh.positions()[5 * 8]);
    EXPECT_EQ(closing[1].position, mesh.positions()[0]);
    EXPECT_EQ(closing[3].position, mesh.positions()[1]);
    EXPECT_EQ(closing[16].position, mesh.positions()[5 * 8]);
    EXPECT_EQ(closing[17].position, mesh.positions()[0]);
}

