// The power-up ball, grown in by its scale; the scene made the "powerup"
// shader current and the placement is applied around this.
#include <GL/glew.h>

#include "scene/powerup.h"

void Powerup::draw(double)
{
    glColor3f(colour_.x, colour_.y, colour_.z);
    glScalef(scale_, scale_, scale_);
    geometry_.drawStatic();
}
