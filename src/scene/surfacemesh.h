// The look of a playing surface: the mesh the round's drawing makes of it,
// drawn opaque white with the scene's "surface" program in the surface's own
// coordinates (the caller applies the placement). The rules test surfaces by
// formula and never see these triangles.
#pragma once

#include <memory>
#include <vector>

#include "scene/spheregeometry.h"
#include "scene/torusgeometry.h"

class Shader;
class Surface;
class SphereSurface;
class TorusSurface;

class SurfaceMesh {
public:
    virtual ~SurfaceMesh() = default;
    SurfaceMesh(const SurfaceMesh&) = delete;
    SurfaceMesh& operator=(const SurfaceMesh&) = delete;

    // Opaque white, the program in use, the mesh. The scene set up depth
    // test and back-face culling once for all surfaces.
    virtual void draw(Shader& surfaceShader) = 0;
    // The radius of a ball around the origin of the surface's own
    // coordinates that this drawing surely covers, opaque and depth-tested,
    // from outside: whatever that ball hides from an eye cannot show. Zero
    // for a drawing that may hide nothing.
    virtual float hidingRadius() const { return 0.0f; }

    const Surface& surface() const { return *surface_; }

protected:
    explicit SurfaceMesh(const Surface& surface) : surface_(&surface) {}
    // Opaque white and the program in use: what every surface sends first.
    static void prepare(Shader& surfaceShader);

private:
    const Surface* surface_ = nullptr;
};

// A sphere surface's latitude-longitude mesh, recorded once into a display
// list.
class SphereSurfaceMesh : public SurfaceMesh {
public:
    explicit SphereSurfaceMesh(const SphereSurface& surface);

    void draw(Shader& surfaceShader) override;
    // The mesh's corners lie on the unit sphere and its flat faces just
    // inside it: a ball a little smaller than the sphere is covered.
    float hidingRadius() const override;

    // Leaves out of the mesh every face that lies wholly inside one of the
    // other surfaces' drawings (inside the ball each surely covers): no eye
    // outside the surfaces can see it, and on a CPU renderer each of its
    // triangles costs time before the depth test throws it away.
    void hideFacesInside(const std::vector<const SurfaceMesh*>& others);

    const SphereGeometry& geometry() const { return geometry_; }

private:
    SphereGeometry geometry_;
};

// A torus surface's grid, sent in immediate mode and seen from any side.
class TorusSurfaceMesh : public SurfaceMesh {
public:
    static constexpr int TUBE_STEPS = 24;
    static constexpr int AXIS_STEPS = 64;

    explicit TorusSurfaceMesh(const TorusSurface& surface);

    // Like a sphere's, but switches face culling off (and leaves it off):
    // this mesh is not wound for the mirrored view.
    void draw(Shader& surfaceShader) override;

    const TorusGeometry& geometry() const { return geometry_; }

private:
    TorusGeometry geometry_;
};

// The mesh of any surface the rules know (a sphere or a torus).
std::unique_ptr<SurfaceMesh> makeSurfaceMesh(const Surface& surface);
