// A worm's body balls drawn as one batch: every ball's vertices placed around
// its centre on the CPU, written into one vertex buffer when the body has
// moved, and drawn as one set of indexed triangles. A draw call costs
// llvmpipe more than the few dozen triangles of a ball, so hundreds of
// separate balls per view cost far more than one batch.
#pragma once

#include <GL/glew.h>

#include <memory>
#include <vector>

#include "gl/vbo.h"
#include "math/vec3.h"

class EllipsoidShadow;
class SphereGeometry;

class BodyBatch {
public:
    BodyBatch() = default;
    ~BodyBatch();
    BodyBatch(const BodyBatch&) = delete;
    BodyBatch& operator=(const BodyBatch&) = delete;

    // Starts a body; true when it is the one already in the buffer (the
    // same key), and nothing needs adding.
    bool begin(const SphereGeometry& ball, const vec3& key0, const vec3& key1, int count);
    // Adds a ball centred there (after a begin that returned false).
    void add(vec3 centre);
    // Uploads what was added, if anything, and draws with the current colour
    // every ball that may show through the current matrices and that none
    // of the shadows (in the batch's coordinates) hides.
    void draw(const std::vector<EllipsoidShadow>& shadows);

    // The ball's triangles as indices into its vertex table (the mesh's
    // vertices, then the south and the north pole): the faces draw() sends,
    // each quad split in two, with the same winding.
    static std::vector<GLuint> ballTriangles(const SphereGeometry& ball);

private:
    const SphereGeometry* ball_ = nullptr;
    std::vector<vec3> unitPoints_; // the ball's vertex table
    std::vector<GLuint> ballIndices_;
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
