// A worm's body balls drawn as one batch. Each ball is a square facing the
// eye, two triangles that the "bodyball" program turns into a true sphere
// (it finds the ball along each pixel's ray and writes the ball's own
// depth), instead of a ball mesh of dozens of triangles: a CPU renderer
// pays for every triangle it sets up, and a body has hundreds of balls in
// every view. The squares' corners are placed round each centre in the
// vertex program; the vertices are written into one vertex buffer when the
// body has moved and drawn as runs of indexed triangles, since a draw call
// costs llvmpipe more than the triangles of many balls.
#pragma once

#include <GL/glew.h>

#include <memory>
#include <vector>

#include "gl/vbo.h"
#include "math/vec3.h"

class EllipsoidShadow;

class BodyBatch {
public:
    // The vertices of one ball: its centre four times, each with one corner
    // of the square, (-1, -1), (1, -1), (1, 1), (-1, 1), as the texture
    // coordinate's s and t (counter-clockwise seen from the eye, GL's front
    // face) and the ball's radius as its r.
    static constexpr int VERTICES_PER_BALL = 4;
    // The two triangles of a ball's square, as indices into its vertices.
    static constexpr GLuint BALL_TRIANGLES[6] = {0, 1, 2, 0, 2, 3};

    BodyBatch() = default;
    ~BodyBatch();
    BodyBatch(const BodyBatch&) = delete;
    BodyBatch& operator=(const BodyBatch&) = delete;

    // Starts a body of balls of that radius; true when it is the one
    // already in the buffer (the same key), and nothing needs adding.
    bool begin(float radius, const vec3& key0, const vec3& key1, int count);
    // Adds a ball centred there (after a begin that returned false).
    void add(vec3 centre);
    // Uploads what was added, if anything, and draws with the current colour
    // and program (which must be "bodyball" or a variant of it)
    // every ball that may show through the current matrices and that none
    // of the shadows (in the batch's coordinates) hides.
    void draw(const std::vector<EllipsoidShadow>& shadows);

    float radius() const { return radius_; }

private:
    float radius_ = 0.0f;
    std::vector<GLuint> indices_; // for as many balls as ever drawn
    std::vector<VBO::Vertex> vertices_;
    std::vector<vec3> centres_; // of the balls added, in order
    std::unique_ptr<VBO> buffer_;
    bool pending_ = false;
    int balls_ = 0;
    vec3 key0_;
    vec3 key1_;
    int keyCount_ = -1;
};
