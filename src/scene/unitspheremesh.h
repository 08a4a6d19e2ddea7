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

#include <functional>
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
    // Sends every shown face (all of them unless some were hidden).
    void draw();
    // What draw() sends, recorded once into a display list and replayed from
    // it: the same vertices without the cost of sending each every frame.
    // For meshes that never change after they are built.
    void drawStatic();

    // Face row 0 is the fan round the south pole, row rings - 1 the fan
    // round the north pole, row k in between the band from vertex row k - 1
    // to row k; face slice j spans the vertices j and j + 1. The unit
    // corners of one face, in the order draw() sends them (the order decides
    // the facing); returns how many, 3 in a fan, 4 in a band.
    int faceCorners(int row, int slice, vec3 corners[4]) const;
    // Leaves out of draw() from now on every face for which buried(corners,
    // count) is true; the rest are sent as before, the same triangles.
    void hideFaces(const std::function<bool(const vec3* corners, int count)>& buried);
    bool faceShown(int row, int slice) const;
    int hiddenFaces() const;

    int rings() const { return rings_; }
    int slices() const { return slices_; }
    vec3 northPole() const { return northPole_; }
    vec3 southPole() const { return southPole_; }
    const std::vector<vec3>& vertices() const { return vertices_; }

protected:
    UnitSphereMesh() = default;

private:
    // Calls send(first, end) for each run of shown faces [first, end) of a
    // face row, in order of slice.
    template <class Send> void forEachShownRun(int row, Send send) const;

    int slices_ = 0;
    int rings_ = 0;
    vec3 northPole_;
    vec3 southPole_;
    std::vector<vec3> vertices_;
    std::vector<char> shown_; // per face, row by row; empty when all are shown
    DisplayList list_;
};
