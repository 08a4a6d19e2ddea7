// The camera's picture: the scene in perspective, then the flat overlay of
// "You win", the heads' marks (in the colour-blind safe palette) and the
// glowing border in the player's colour.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "scene/gamecontext.h"
#include "gl/currentstate.h"
#include "gl/renderpass.h"
#include "gl/shaders.h"
#include "math/srgb.h"
#include "render/bitmapfont.h"
#include "res/settings.h"
#include "res/shaderpool.h"
#include "res/textures.h"
#include "scene/camera.h"
#include "scene/player.h"
#include "scene/rounddrawing.h"
#include "scene/scenedrawing.h"
#include "scene/scenemanager.h"
#include "scene/wormpalette.h"

namespace {

// The frame round a view: four bands, each BAND_WIDTH of the view's
// half-height wide, with a colour stop at every band edge.
constexpr int BANDS = 4;
constexpr float BAND_WIDTH = 0.02f;
// How far the fading triangle in a band's inner corner reaches along the edges.
constexpr float CORNER_FADE = 0.115f;
// Corners bottom-left, bottom-right, top-right, top-left, as signs.
constexpr float SX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float SY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
constexpr const char* STOP_NAMES[BANDS + 1] = {"stop0", "stop1", "stop2", "stop3", "stop4"};
// A head's letter: its height in the view's half-heights, and where it sits
// from the head's centre on the screen (beside the head, up and to the
// right, clear of the way ahead of the view's own worm).
constexpr float MARK_SIZE = 0.1f;
constexpr float MARK_RIGHT = 0.075f;
constexpr float MARK_UP = 0.035f;

// The border picture is laid over the view at half scale.
void borderVertex(float x, float y)
{
    glTexCoord2f(0.5f * x, 0.5f * y);
    glVertex2f(x, y);
}

// A triangle in each corner of the rectangle `inset` inside the view's edges,
// fading from colour to nothing towards the inside.
void drawCornerFades(float inset, const vec4& colour, float a)
{
    glBegin(GL_TRIANGLES);
    for (int c = 0; c < 4; ++c) {
        const float x = SX[c] * (a - inset);
        const float y = SY[c] * (1.0f - inset);
        glColor4f(colour.x, colour.y, colour.z, colour.w);
        borderVertex(x, y);
        glColor4f(colour.x, colour.y, colour.z, 0.0f);
        borderVertex(x - SX[c] * CORNER_FADE, y);
        borderVertex(x, y - SY[c] * CORNER_FADE);
    }
    glEnd();
}

// The whole frame as one strip from the view's edge to the inner edge of the
// last band; the border shader blends the stops across it.
void drawFrameStrip(float a)
{
    const float inner = BANDS * BAND_WIDTH;
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= 4; ++i) {
        const int c = i % 4;
        glMultiTexCoord1f(GL_TEXTURE1, 0.0f);
        borderVertex(SX[c] * a, SY[c]);
        glMultiTexCoord1f(GL_TEXTURE1, static_cast<float>(BANDS));
        borderVertex(SX[c] * (a - inner), SY[c] * (1.0f - inner));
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
    drawing_->draw(time, view, view.inverse());

    drawOverlay(time, alpha, aspect);
}

bool Camera::colourBlindSafe() const { return context_->hasSettings() && context_->settings().colourBlindSafe(); }

void Camera::drawOverlay(double time, double alpha, float aspect)
{
    // Faint fragments (alpha 0.05 or less) are dropped.
    RenderPass pass;
    pass.screenSpace(aspect).overlay().alphaFunc(GL_GREATER, 0.05f);

    if (sceneManager_->player(playerIndex_).winner()) {
        const float size = 0.3f + 0.2f * static_cast<float>(std::sin(3.0 * time));
        context_->font()->draw("You win", 0.0f, 0.0f, size, vec4(1.3f, 1.3f, 1.3f, static_cast<float>(alpha)));
    }
    if (colourBlindSafe())
        drawHeadMarks(alpha, aspect);
    drawBorder(alpha, aspect);
    currentGLState().check();
}

// Each living head in sight gets its letter beside it, so that no worm is
// told from another by its colour alone. A head behind a level's surface
// has its letter hidden too.
void Camera::drawHeadMarks(double alpha, float aspect)
{
    BitmapFont& font = *context_->font();
    const mat4 view = viewMatrix();
    const mat4 toClip = mat4::perspective(fov_, aspect, NEAR_PLANE, FAR_PLANE) * view;
    const vec3 eye = view.inverse().transformPoint(vec3(0.0f, 0.0f, 0.0f));
    const auto& worms = sceneManager_->players();
    for (size_t i = 0; i < worms.size(); ++i) {
        const Player& worm = *worms[i];
        if (!worm.hasBody() || worm.state() == DEAD)
            continue;
        const PlayerPart& head = worm.headPart();
        const vec3 top = head.position + head.normal * Player::BALL_RADIUS;
        const vec4 clip = toClip * vec4(top.x, top.y, top.z, 1.0f);
        if (clip.w <= NEAR_PLANE)
            continue;
        const float x = clip.x / clip.w;
        const float y = clip.y / clip.w;
        if (x < -1.0f || x > 1.0f || y < -1.0f || y > 1.0f)
            continue;
        const vec3 toMark = top - eye;
        const float distance = toMark.length();
        float t = 0.0f;
        vec3 point, normal;
        if (sceneManager_->raycastSurfaces(ray(eye, toMark * (1.0f / distance)), t, point, normal) && t < distance)
            continue;
        const int index = static_cast<int>(i);
        const std::string mark = headMark(*sceneManager_, index, true);
        const vec3 c = shownWormColour(*sceneManager_, index, true);
        const float al = static_cast<float>(alpha);
        const float shadow = MARK_SIZE * 0.08f;
        const float left = x * aspect + MARK_RIGHT;
        const float up = y + MARK_UP;
        font.draw(mark, left + shadow, up - shadow, MARK_SIZE, vec4(0.0f, 0.0f, 0.0f, 0.9f * al));
        font.draw(mark, left, up, MARK_SIZE, vec4(0.4f + 0.8f * c.x, 0.4f + 0.8f * c.y, 0.4f + 0.8f * c.z, al));
    }
}

// Black at the very edge, the player's colour, a white line, the colour
// again, fading out towards the inside. The corner fades go first: each
// lies inside its band, under the bands further in, as when every band was
// drawn with its own corners in turn.
void Camera::drawBorder(double alpha, float a)
{
    ShaderPool& pool = *context_->shaderPool();
    Texture2D& picture = context_->textures()->border();
    // The worm's own colour in the palette shown: a player's colour, or in a
    // network game of many people whichever colour the worm has.
    const vec3 c = shownWormColour(*sceneManager_, playerIndex_, colourBlindSafe());
    const float al = static_cast<float>(alpha);
    // The safe colours differ in lightness as much as in hue: they are not
    // brightened past white, where that difference would be lost.
    const float k = colourBlindSafe() ? 1.0f : 1.5f;
    auto brightened = [k](float r, float g, float b, float alpha) { return vec4(k * r, k * g, k * b, alpha); };
    const vec4 stops[BANDS + 1] = {
        brightened(0.0f, 0.0f, 0.0f, 1.0f), brightened(c.x, c.y, c.z, al), brightened(1.0f, 1.0f, 1.0f, al),
        brightened(c.x, c.y, c.z, al),      brightened(c.x, c.y, c.z, 0.0f),
    };

    pool.blitShader().setSampler("tex", picture);
    for (int band = 1; band <= BANDS; ++band)
        drawCornerFades(band * BAND_WIDTH, stops[band], a);

    Shader& border = pool.get("border");
    useLinearLightShader(pool, "border");
    border.setSampler("tex", picture);
    const bool linear = frameInLinearLight();
    // The stops agree with the fades' vertex colours: at most 1 where GL
    // clamps those (the game turns that off to keep light above 1).
    const bool clamped = currentGLState().clampsVertexColour();
    for (int i = 0; i <= BANDS; ++i) {
        vec4 stop = linear ? srgbToLinear(stops[i]) : stops[i];
        if (clamped)
            stop = vec4(std::min(stop.x, 1.0f), std::min(stop.y, 1.0f), std::min(stop.z, 1.0f), stop.w);
        border.setVec4(STOP_NAMES[i], stop.x, stop.y, stop.z, stop.w);
    }
    drawFrameStrip(a);
}
