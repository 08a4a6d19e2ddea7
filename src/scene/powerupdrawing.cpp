#include "scene/powerupdrawing.h"

#include <GL/glew.h>

#include <vector>

#include "math/ellipsoidshadow.h"
#include "scene/powerup.h"

namespace {

// The orb is drawn in its own coordinates, the scene's shadows are in the
// world's: power-ups are culled by the view alone.
const std::vector<EllipsoidShadow> NO_SHADOWS;

} // namespace

void PowerupDrawing::draw(const Powerup& powerup)
{
    const float scale = powerup.scale();
    if (scale <= 0.0f)
        return;
    const vec3 colour = powerup.colour();
    glColor3f(colour.x, colour.y, colour.z);
    // The placement scales the unit sphere to RADIUS; the program takes
    // radii in eye-space units, so the orb's own is RADIUS * scale.
    const float radius = Powerup::RADIUS * scale;
    const vec3 centre = vec3::ZERO;
    if (!orb_.begin(radius, centre, centre, 1))
        orb_.add(centre);
    orb_.draw(NO_SHADOWS);
}
