/*
 * Keeps a body's balls as squares in main memory and draws the visible ones from a vertex buffer.
 * A caller runs begin, adds the balls only if that returned false, then draws once for each view.
 * The first draw after a change uploads the vertices and later ones reuse them. The centres are
 * kept apart so that a draw can test each ball against its own view.
 */
#include "scene/bodybatch.h"

#include "gl/currentstate.h"
#include "gl/renderstate.h"
#include "math/ellipsoidshadow.h"
#include "math/mat4.h"
#include "math/viewvolume.h"

#include <iterator>

namespace {

// The current projection * model-view, as GLState's record holds them (the
// camera's pass set both, the body's placement multiplied the model-view).
mat4 clipFromObject()
{
    const RenderState& now = currentGLState().renderState();
    return now.projection * now.modelView;
}

} // namespace

BodyBatch::~BodyBatch() = default;

bool BodyBatch::begin(float radius, const vec3& key0, const vec3& key1, int count)
{
    // Each vertex carries the radius, so a new one makes the stored vertices stale; -1 matches no
    // real count.
    if (radius != radius_) {
        radius_ = radius;
        keyCount_ = -1;
    }
    if (count == keyCount_ && key0 == key0_ && key1 == key1_)
        return true;
    // The key is recorded before the balls arrive, so the caller must add them all before the next
    // begin, which would otherwise take a partial body for the finished one.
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
    static constexpr float CORNERS[VERTICES_PER_BALL][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const auto& corner : CORNERS) {
        VBO::Vertex v{};
        v.position = vec4(centre.x, centre.y, centre.z, 1.0f);
        v.texCoord = vec4(corner[0], corner[1], radius_, 1.0f);
        vertices_.push_back(v);
    }
    centres_.push_back(centre);
    ++balls_;
    const size_t needed = static_cast<size_t>(balls_) * std::size(BALL_TRIANGLES);
    // The indices depend only on a ball's number, so the list never shrinks and a shorter body
    // reuses its start. The third ball has base 8 and adds 8, 9, 10, 8, 10, 11.
    if (indices_.size() < needed) {
        const GLuint base = static_cast<GLuint>((balls_ - 1) * VERTICES_PER_BALL);
        for (GLuint i : BALL_TRIANGLES)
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
    auto mayShow = [&](const vec3& centre) {
        if (!view.mayShow(centre, radius_))
            return false;
        for (const EllipsoidShadow& shadow : shadows)
            if (shadow.hides(centre, radius_))
                return false;
        return true;
    };
    const size_t indicesPerBall = std::size(BALL_TRIANGLES);
    const size_t verticesPerBall = VERTICES_PER_BALL;
    int runStart = -1;
    // Goes one past the last ball, where nothing shows, so that a run reaching the end is drawn
    // too.
    for (int ball = 0; ball <= balls_; ++ball) {
        const bool shows = ball < balls_ && mayShow(centres_[static_cast<size_t>(ball)]);
        if (shows && runStart < 0)
            runStart = ball;
        if (shows || runStart < 0)
            continue;
        const size_t first = static_cast<size_t>(runStart);
        const size_t count = static_cast<size_t>(ball - runStart);
        // Balls 2 to 4 give first 2 and count 3: 18 indices starting at index 12, using vertices 8
        // to 19.
        buffer_->drawShape(GL_TRIANGLES, indices_,
                           VBO::IndexRange{first * indicesPerBall, static_cast<GLsizei>(count * indicesPerBall),
                                           static_cast<GLuint>(first * verticesPerBall),
                                           static_cast<GLuint>((first + count) * verticesPerBall - 1)});
        runStart = -1;
    }
}
