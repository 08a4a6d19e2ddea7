#include "scene/bodybatch.h"

#include "math/ellipsoidshadow.h"
#include "math/mat4.h"
#include "math/viewvolume.h"
#include "scene/spheregeometry.h"

namespace {

// The current projection * model-view, from GL's column-major matrices.
mat4 clipFromObject()
{
    GLfloat projection[16];
    GLfloat modelView[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    auto rowMajor = [](const GLfloat* m) {
        return mat4(m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13], m[2], m[6], m[10], m[14], m[3], m[7], m[11],
                    m[15]);
    };
    return rowMajor(projection) * rowMajor(modelView);
}

} // namespace

BodyBatch::~BodyBatch() = default;

std::vector<GLuint> BodyBatch::ballTriangles(const SphereGeometry& ball)
{
    const int rows = ball.rings() - 1;
    const int slices = ball.slices();
    const GLuint south = static_cast<GLuint>(rows * slices);
    const GLuint north = south + 1;
    auto at = [slices](int row, int slice) { return static_cast<GLuint>(row * slices + slice % slices); };
    std::vector<GLuint> triangles;
    // South cap: the fan from the pole over row 0 with increasing slice.
    for (int j = 0; j < slices; ++j)
        triangles.insert(triangles.end(), {south, at(0, j), at(0, j + 1)});
    // Bands: the strip's quad (r, j), (r + 1, j), (r + 1, j + 1), (r, j + 1).
    for (int r = 0; r + 1 < rows; ++r)
        for (int j = 0; j < slices; ++j) {
            triangles.insert(triangles.end(), {at(r, j), at(r + 1, j), at(r + 1, j + 1)});
            triangles.insert(triangles.end(), {at(r, j), at(r + 1, j + 1), at(r, j + 1)});
        }
    // North cap: the fan over the last row with decreasing slice.
    const int last = rows - 1;
    for (int j = slices; j > 0; --j)
        triangles.insert(triangles.end(), {north, at(last, j), at(last, j - 1)});
    return triangles;
}

bool BodyBatch::begin(const SphereGeometry& ball, const vec3& key0, const vec3& key1, int count)
{
    if (ball_ != &ball) {
        ball_ = &ball;
        unitPoints_ = ball.vertices();
        unitPoints_.push_back(ball.southPole());
        unitPoints_.push_back(ball.northPole());
        ballIndices_ = ballTriangles(ball);
        indices_.clear();
        keyCount_ = -1;
    }
    if (count == keyCount_ && key0 == key0_ && key1 == key1_)
        return true;
    key0_ = key0;
    key1_ = key1;
    keyCount_ = count;
    vertices_.clear();
    centres_.clear();
    balls_ = 0;
    pending_ = true;
    return false;
}

void BodyBatch::add(vec3 centre)
{
    const float radius = ball_->radius();
    const float sign = ball_->normalSign();
    for (const vec3& u : unitPoints_) {
        VBO::Vertex v{};
        const vec3 p = centre + u * radius;
        const vec3 n = u * sign;
        v.position = vec4(p.x, p.y, p.z, 1.0f);
        v.normal = vec4(n.x, n.y, n.z, 0.0f);
        vertices_.push_back(v);
    }
    centres_.push_back(centre);
    ++balls_;
    const size_t needed = static_cast<size_t>(balls_) * ballIndices_.size();
    if (indices_.size() < needed) {
        const GLuint base = static_cast<GLuint>((balls_ - 1) * unitPoints_.size());
        for (GLuint i : ballIndices_)
            indices_.push_back(base + i);
    }
}

void BodyBatch::draw(const std::vector<EllipsoidShadow>& shadows)
{
    if (balls_ == 0)
        return;
    if (!buffer_)
        buffer_ = std::make_unique<VBO>();
    if (pending_) {
        buffer_->setVertices(GLBuffer::STREAM, vertices_);
        pending_ = false;
    }
    // Each view draws only the runs of balls that may show in it: the
    // vertices and triangles of the others would all be clipped away, or
    // hidden behind a surface drawn before them.
    const ViewVolume view(clipFromObject());
    const float radius = ball_->radius();
    auto mayShow = [&](const vec3& centre) {
        if (!view.mayShow(centre, radius))
            return false;
        for (const EllipsoidShadow& shadow : shadows)
            if (shadow.hides(centre, radius))
                return false;
        return true;
    };
    const size_t indicesPerBall = ballIndices_.size();
    const size_t verticesPerBall = unitPoints_.size();
    int runStart = -1;
    for (int ball = 0; ball <= balls_; ++ball) {
        const bool shows = ball < balls_ && mayShow(centres_[static_cast<size_t>(ball)]);
        if (shows && runStart < 0)
            runStart = ball;
        if (shows || runStart < 0)
            continue;
        const size_t first = static_cast<size_t>(runStart);
        const size_t count = static_cast<size_t>(ball - runStart);
        buffer_->drawShape(GL_TRIANGLES, indices_,
                           VBO::IndexRange{first * indicesPerBall, static_cast<GLsizei>(count * indicesPerBall),
                                           static_cast<GLuint>(first * verticesPerBall),
                                           static_cast<GLuint>((first + count) * verticesPerBall - 1)});
        runStart = -1;
    }
}
