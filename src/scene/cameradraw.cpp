// The camera's picture: the scene in perspective, then the flat overlay of
// "You win" and the glowing border in the player's colour.
#include <GL/glew.h>

#include <cmath>

#include "context/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "render/bitmapfont.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "res/textures.h"
#include "scene/camera.h"
#include "scene/player.h"
#include "scene/scenedrawing.h"
#include "scene/scenemanager.h"

namespace {

struct Band {
    float outer;   // inset of the outer edge from the view's edge
    float inner;   // inset of the inner edge
    vec4 outside;  // colour at the outer edge
    vec4 inside;   // colour at the inner edge
};

// A strip between the two insets, plus a fading triangle in each inner corner.
void drawBand(const Band& band, float a)
{
    auto brightened = [](vec4 c) { return vec4(c.x * 1.5f, c.y * 1.5f, c.z * 1.5f, c.w); };
    const vec4 outside = brightened(band.outside);
    const vec4 inside = brightened(band.inside);
    auto vertex = [](float x, float y, const vec4& c) {
        glColor4f(c.x, c.y, c.z, c.w);
        glTexCoord2f(0.5f * x, 0.5f * y);
        glVertex2f(x, y);
    };
    // Corners bottom-left, bottom-right, top-right, top-left, as signs.
    const float sx[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    const float sy[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 4; ++i) {
        const int c = i % 4;
        vertex(sx[c] * (a - band.outer), sy[c] * (1.0f - band.outer), outside);
        vertex(sx[c] * (a - band.inner), sy[c] * (1.0f - band.inner), inside);
    }
    glEnd();
    const vec4 clear(inside.x, inside.y, inside.z, 0.0f);
    glBegin(GL_TRIANGLES);
    for (int c = 0; c < 4; ++c) {
        const float x = sx[c] * (a - band.inner);
        const float y = sy[c] * (1.0f - band.inner);
        vertex(x, y, inside);
        vertex(x - sx[c] * 0.115f, y, clear);
        vertex(x, y - sy[c] * 0.115f, clear);
    }
    glEnd();
}

} // namespace

void Camera::draw(double time, double alpha)
{
    if (alpha < 0.05)
        return;
    box2 box;
    if (!viewport(alpha, box))
        return;
    const float aspect = static_cast<float>(box.aspectRatio());
    const mat4 view = viewMatrix();
    RenderPass pass;
    pass.viewport(context_->inTarget(box))
        .projection(mat4::perspective(fov_, aspect, NEAR_PLANE, FAR_PLANE))
        .modelView(view);
    sceneManager_->draw(time, view, view.inverse());

    drawOverlay(time, alpha, aspect);
}

void Camera::drawOverlay(double time, double alpha, float aspect)
{
    // Faint fragments (alpha 0.05 or less) are dropped.
    RenderPass pass;
    pass.screenSpace(aspect).overlay().alphaFunc(GL_GREATER, 0.05f);

    if (sceneManager_->player(playerIndex_).winner()) {
        const float size = 0.3f + 0.2f * static_cast<float>(std::sin(3.0 * time));
        context_->font()->draw("You win", 0.0f, 0.0f, size, vec4(1.3f, 1.3f, 1.3f, static_cast<float>(alpha)));
    }
    drawBorder(alpha, aspect);
    currentGLState().check();
}

// Black at the very edge, the player's colour, a white line, the colour
// again, fading out towards the inside.
void Camera::drawBorder(double alpha, float a)
{
    context_->shaderPool()->blitShader().setSampler("tex", context_->textures()->border());
    const vec4& c = settings::PLAYER_COLORS[playerIndex_];
    const float al = static_cast<float>(alpha);
    const vec4 colour(c.x, c.y, c.z, al);
    const vec4 white(1.0f, 1.0f, 1.0f, al);
    const Band bands[4] = {
        {0.0f, 0.02f, vec4(0.0f, 0.0f, 0.0f, 1.0f), colour},
        {0.02f, 0.04f, colour, white},
        {0.04f, 0.06f, white, colour},
        {0.06f, 0.08f, colour, vec4(c.x, c.y, c.z, 0.0f)},
    };
    for (const Band& band : bands)
        drawBand(band, a);
}
