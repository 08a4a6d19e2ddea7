// A latitude-longitude unit sphere around the z axis, computed once and sent
// in immediate mode every time it is drawn (or once into a display list): a fan round each pole and one
// quad strip per band. Subclasses decide how a unit point becomes a normal
// and a vertex (SphereGeometry scales it).
//
// Rows run from south (0) to north (rings - 2); row i sits at latitude
// pi * ((i + 1) / (rings + 1) - 1/2), so the rows stop one step short of the
// south pole and two short of the north pole.
//
// Winding: seen from outside in a right-handed view every face runs
// clockwise. The game's mirrored view matrix (mat4::lookAt) turns them
// counter-clockwise on screen, so the outside is GL's default front face and
// back-face culling removes the inside.
#pragma once

#include <vector>

#include "gl/displaylist.h"
#include "math/vec3.h"
#include "scene/immediatemesh.h"

class UnitSphereMesh : public ImmediateMesh {
public:
    void build(int rings, int slices);
    // One unit point of the mesh as a normal and a vertex.
    virtual void emitVertex(vec3 p) = 0;
    vec3 vertexAt(int row, int slice) const;
    void draw();
    // What draw() sends, recorded once into a display list and replayed from
    // it: the same vertices without the cost of sending each every frame.
    // For meshes that never change after they are built.
    void drawStatic();

    int rings() const { return rings_; }
    int slices() const { return slices_; }
    vec3 northPole() const { return northPole_; }
    vec3 southPole() const { return southPole_; }
    const std::vector<vec3>& vertices() const { return vertices_; }

protected:
    UnitSphereMesh() = default;

private:
    int slices_ = 0;
    int rings_ = 0;
    vec3 northPole_;
    vec3 southPole_;
    std::vector<vec3> vertices_;
    DisplayList list_;
};
