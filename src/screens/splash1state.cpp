/*
 * Animates and draws the splash logo, its reflection and its eyes. SplashLook::at derives sizes
 * and post-processing amounts from the time and fade weight alone; draw and postLook each call it,
 * so equal arguments give a matching picture and look. The logo is drawn first and the eyes over
 * it, both placed by the same half extents.
 */
#include "screens/splash1state.h"

#include <GL/glew.h>

#include "scene/gamecontext.h"
#include "gl/renderpass.h"
#include "gl/texture2d.h"
#include "math/common.h"
#include "res/textures.h"
#include "screens/sprite.h"

namespace {

// The logo's two eyes, in units of its half extents.
const vec2 FIRST_EYE(-0.165f, 0.202f);
const vec2 SECOND_EYE(-0.205f, 0.195f);
constexpr float EYE_SIZE = 0.045f;

float pictureAspect(const Texture2D* texture)
{
    // Without a texture the shape counts as square, which also keeps at() from dividing by zero.
    if (!texture || texture->imageHeight() <= 0)
        return 1.0f;
    return static_cast<float>(texture->imageWidth()) / static_cast<float>(texture->imageHeight());
}

} // namespace

SplashLook SplashLook::at(double t, float alpha, float logoAspect, float contextAspect)
{
    const double a = scalar::smoothstep(0.25, 0.5, t);
    // Starts at 0.03 rather than 0, and is squared below: the logo begins at 0.0009 of its full
    // width.
    const double s = a + 0.03 * (1.0 - a);
    // The height opens later than the width: at t = 0.4 it is still zero while the width is
    // already growing, which makes the thin line.
    const double b = scalar::smoothstep(0.4, 0.6, t);
    const double c = scalar::smoothstep(0.5, 1.0, t);

    // Fit the picture: a tall logo by its height, a wide one by its width.
    float w = 1.0f;
    float h = 1.0f / logoAspect;
    if (contextAspect > logoAspect) {
        w = contextAspect * logoAspect;
        h = contextAspect;
    }
    SplashLook look;
    look.halfWidth = w * alpha * static_cast<float>(s * s);
    look.halfHeight = h * alpha * static_cast<float>(b * b);
    look.eyeWhites = t > 1.5;
    // As c goes from 0 to 1, hfAmount rises from -1 to 4.5 and ppAmount falls from 2 to 0.3.
    look.hfAmount = static_cast<float>(5.5 * c - 1.0);
    look.ppAmount = static_cast<float>(2.0 - 1.7 * c);
    const double flash = 1.0 - scalar::linearstep(1.5, 2.5, t);
    // The flash fades by its square: at t = 2, flash is 0.5 and the blur is 1 + 5 * 0.25 = 2.25.
    look.blurAmount = static_cast<float>(1.0 + 5.0 * scalar::boxstep(1.5, 2.5, t) * flash * flash);
    return look;
}

// secondEye_ takes a pointer to the first eye, so firstEye_ must stay declared before it: members
// are initialised in declaration order.
Splash1State::Splash1State(GameContext& context)
    : State(context), logo_(context.textures() ? &context.textures()->logo() : nullptr),
      eyeTexture_(context.textures() ? &context.textures()->eye() : nullptr),
      firstEye_(std::make_unique<Eye>(context, FIRST_EYE, EYE_SIZE, nullptr)),
      secondEye_(std::make_unique<Eye>(context, SECOND_EYE, EYE_SIZE, firstEye_.get()))
{
}

// Time and alpha are ignored, so the eyes advance even before their whites open.
void Splash1State::update(double, double frameTime, float)
{
    firstEye_->update(frameTime);
    secondEye_->update(frameTime);
}

void Splash1State::draw(double time, float alpha)
{
    // Faded out behind the menu: nothing shows.
    if (alpha <= 0.0f)
        return;
    const SplashLook look = SplashLook::at(time, alpha, pictureAspect(logo_), context().aspect());
    RenderPass pass;
    useScreenSpace(pass, context(), screenBox());
    drawLogo(look, alpha);
    drawEyes(look, alpha);
}

std::optional<State::LookWish> Splash1State::postLook(double time, float alpha) const
{
    // Faded out behind the menu, the screen in front sets the amounts at its
    // full weight; otherwise the splash sets them outright.
    if (alpha <= 0.0f)
        return std::nullopt;
    const SplashLook look = SplashLook::at(time, alpha, pictureAspect(logo_), context().aspect());
    PostLook wanted;
    wanted.hfAmount = look.hfAmount;
    wanted.ppAmount = look.ppAmount;
    wanted.blurAmount = look.blurAmount;
    return LookWish{wanted, 1.0f};
}

void Splash1State::drawLogo(const SplashLook& look, float alpha)
{
    const float W = look.halfWidth;
    const float H = look.halfHeight;
    Sprite logo(context(), *logo_);
    // Opaque at any weight: the fade shows as shrinking, since at() has already scaled W and H by
    // alpha.
    logo.drawImage(vec2(0.0f, 0.0f), vec2(W, H), vec4(0.665f, 0.665f, 0.665f, 1.0f));

    // The reflection: upside down, fading out and widening towards the bottom.
    const QuadRect picture = pictureTexCoords(*logo_);
    const float uL = picture.left, vT = picture.top, uR = picture.right, vB = picture.bottom;
    // The lower edge comes first and takes the picture's top row, which turns it over. With W = 1
    // and H = 0.5 it spans -1.3 to 1.3 at y = -0.85, the upper edge -1 to 1 at y = -0.6.
    logo.drawShape({vec2(-1.1f * W - 0.2f, -1.1f * H - 0.3f), vec2(1.1f * W + 0.2f, -1.1f * H - 0.3f),
                    vec2(W, -H - 0.1f), vec2(-W, -H - 0.1f)},
                   {vec2(uL, vT), vec2(uR, vT), vec2(uR, vB), vec2(uL, vB)}, vec4(0.0f, 0.0f, 0.0f, alpha),
                   vec4(0.05f, 0.05f, 0.05f, alpha));
}

void Splash1State::drawEyes(const SplashLook& look, float alpha)
{
    const float W = look.halfWidth;
    const float H = look.halfHeight;
    RenderPass smooth;
    smooth.enable({GL_POLYGON_SMOOTH});
    Sprite socket(context(), *eyeTexture_);
    // The two sockets' squares can overlap, so the order of the eyes and of dark before white
    // affects the result.
    for (const vec2& eye : {FIRST_EYE, SECOND_EYE}) {
        const vec2 centre(eye.x * W, eye.y * H);
        socket.draw(centre, 0.06f * H, vec4(0.0f, 0.0f, 0.0f, alpha));
        if (look.eyeWhites)
            socket.draw(centre, 0.032f * H, vec4(1.0f, 1.0f, 1.0f, alpha));
    }
    firstEye_->draw(vec2(0.0f, 0.0f), vec2(W, H), alpha);
    secondEye_->draw(vec2(0.0f, 0.0f), vec2(W, H), alpha);
}
