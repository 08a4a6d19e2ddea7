// The power-up's orb, grown in by its scale; the scene made the power-up
// program current and the placement is applied around this.
#include <GL/glew.h>

#include <vector>

#include "math/ellipsoidshadow.h"
#include "scene/powerup.h"
#include "scene/scenemanager.h"

namespace {

// The orb is drawn in its own coordinates, the scene's shadows are in the
// world's: power-ups are culled by the view alone.
const std::vector<EllipsoidShadow> NO_SHADOWS;

} // namespace

void Powerup::draw(double)
{
    if (scale_ <= 0.0f)
        return;
    glColor3f(colour_.x, colour_.y, colour_.z);
    // The placement scales the unit sphere to RADIUS; the program takes
    // radii in eye-space units, so the orb's own is RADIUS * scale_.
    const float radius = RADIUS * scale_;
    const vec3 centre = vec3::ZERO;
    if (!orb_.begin(radius, centre, centre, 1))
        orb_.add(centre);
    orb_.draw(NO_SHADOWS);
}
