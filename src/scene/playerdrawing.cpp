// The worm's drawing: the body balls and a face on the head whose pupils look
// where the player steers.
#include "scene/playerdrawing.h"

#include <GL/glew.h>

#include <cmath>

#include "math/ellipsoidshadow.h"
#include "res/shaderpool.h"
#include "scene/player.h"
#include "scene/scenedrawing.h"

void PlayerDrawing::drawPair(BodyBatch& batch, float radius, vec3 first, vec3 second,
                             const std::vector<EllipsoidShadow>& shadows)
{
    if (!batch.begin(radius, first, second, 2)) {
        batch.add(first);
        batch.add(second);
    }
    batch.draw(shadows);
}

void PlayerDrawing::draw(const Player& worm, vec3 colour, ShaderPool& pool, const std::vector<EllipsoidShadow>& shadows)
{
    if (!worm.hasBody())
        return;
    constexpr float BALL_RADIUS = Player::BALL_RADIUS;
    useLinearLightShader(pool, "bodyball");
    const vec3 c = colour * 1.2f;
    glColor4f(c.x, c.y, c.z, 1.2f);
    // Every second ball is enough: neighbours overlap by far. The batch is
    // built by the first view of a frame and drawn again by the others.
    const int length = worm.length();
    if (!body_.begin(BALL_RADIUS, worm.headPart().position, worm.part(length - 1).position, length))
        for (int j = 0; j < length; j += 2)
            body_.add(worm.part(j).position);
    // The worms lie in world coordinates, as the scene's shadows do.
    body_.draw(shadows);
    if (worm.state() == DEAD)
        return;

    const PlayerPart& h = worm.headPart();
    const vec3 bumps = h.position + (h.normal * 0.7f - h.forward * 0.1f) * BALL_RADIUS;
    drawPair(bumps_, Player::BUMP_RADIUS, bumps - h.side * 0.028f, bumps + h.side * 0.028f, shadows);

    // The eyes and the pupils are flat white and black.
    useLinearLightVariant(pool, "bodyball", "FLAT");
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    const vec3 eyes = h.position + (h.normal * 0.7f + h.forward * 0.2f) * BALL_RADIUS;
    const vec3 leftEye = eyes - h.side * 0.028f;
    const vec3 rightEye = eyes + h.side * 0.028f;
    drawPair(eyes_, Player::EYE_RADIUS, leftEye, rightEye, shadows);

    // The pupils follow the smoothed steering: a left turn looks towards +side.
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    const float steer = worm.steer();
    const vec3 look = h.forward * std::cos(-steer) + h.side * std::sin(-steer);
    const vec3 offset = look * 0.01f + h.normal * 0.002f;
    drawPair(pupils_, Player::PUPIL_RADIUS, leftEye + offset, rightEye + offset, shadows);
}
