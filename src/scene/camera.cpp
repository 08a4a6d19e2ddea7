/*
 * Moves a view's frame and fades along with the game and turns them into a view matrix and a
 * screen box. Each update takes the followed worm's head as the target and eases the shown frame
 * towards it; the matrix and box are computed from that state without changing it. The fades are
 * driven by the camera's own player, not by the worm it watches.
 */
#include "scene/camera.h"

#include <algorithm>
#include <cmath>

#include "math/rounding.h"
#include "scene/player.h"
#include "scene/scenemanager.h"

Camera::Camera(SceneManager* sceneManager, RoundDrawing* drawing, int playerIndex, box2 splitViewport,
               box2 gameArea, GameContext& context)
    : splitViewport_(splitViewport),
      gameArea_(gameArea),
      playerIndex_(playerIndex),
      followed_(playerIndex),
      sceneManager_(sceneManager),
      drawing_(drawing),
      context_(&context)
{
}

void Camera::follow(int worm)
{
    if (worm == followed_)
        return;
    followed_ = worm;
    initialized_ = false;
}

void Camera::update(double, double dt)
{
    const Player& own = sceneManager_->player(playerIndex_);
    // A full fade takes 1 / 1.7, about 0.59, in the unit of dt.
    const float fadeStep = static_cast<float>(1.7 * dt);
    if (own.loser() && !own.hasBody() && followed_ == playerIndex_)
        loseFade_ = std::min(loseFade_ + fadeStep, 1.0f);
    if (own.winner() && growsOnWin_)
        winFade_ = std::min(winFade_ + fadeStep, 1.0f);
    const Player& p = sceneManager_->player(followed_);
    // Without a body the last target stays, so the view rests where the worm was last seen.
    if (p.hasBody()) {
        const PlayerPart& head = p.headPart();
        targetPosition_ = head.position;
        targetNormal_ = head.normal;
        targetSide_ = head.side;
        targetForward_ = head.forward;
    }
    if (initialized_) {
        // Not normalised again: the blend of two unit vectors is close enough.
        const float k = 1.0f - static_cast<float>(std::exp(-8.0 * dt));
        // The exponential makes the easing independent of the step size: dt = 0.1 gives k of about
        // 0.55, and two steps of 0.05 go equally far.
        position_ = targetPosition_ * k + position_ * (1.0f - k);
        normal_ = targetNormal_ * k + normal_ * (1.0f - k);
        side_ = targetSide_ * k + side_ * (1.0f - k);
        forward_ = targetForward_ * k + forward_ * (1.0f - k);
    } else {
        position_ = targetPosition_;
        normal_ = targetNormal_;
        side_ = targetSide_;
        forward_ = targetForward_;
        initialized_ = true;
    }
}

mat4 Camera::viewMatrix() const
{
    const vec3 eye = position_ + normal_ * 1.5f + forward_ * 0.2f;
    const vec3 target = position_ + forward_ * 0.4f;
    // The gaze is mostly against the normal, which would therefore make a poor up vector; the
    // heading is well away from it.
    return mat4::lookAt(eye, target, forward_);
}

bool Camera::viewport(double alpha, box2& box) const
{
    const double w = winFade_;
    auto blend = [w](int split, int whole) { return split * (1.0 - w) + whole * w; };
    double x0 = blend(splitViewport_.x0, gameArea_.x0);
    double y0 = blend(splitViewport_.y0, gameArea_.y0);
    double x1 = blend(splitViewport_.x1, gameArea_.x1);
    double y1 = blend(splitViewport_.y1, gameArea_.y1);
    const double cx = (x0 + x1) * 0.5;
    const double cy = (y0 + y1) * 0.5;
    const double g = (1.0 - loseFade_) * alpha;
    // With g = 0.5 a box from 0 to 400 has its centre at 200 and shrinks to 100 to 300.
    x0 = cx + (x0 - cx) * g;
    x1 = cx + (x1 - cx) * g;
    y0 = cy + (y0 - cy) * g;
    y1 = cy + (y1 - cy) * g;
    const int ix0 = scalar::roundToInt(x0), ix1 = scalar::roundToInt(x1);
    const int iy0 = scalar::roundToInt(y0), iy1 = scalar::roundToInt(y1);
    box = box2(std::min(ix0, ix1), std::min(iy0, iy1), std::max(ix0, ix1), std::max(iy0, iy1));
    // Tested after rounding, since edges at 199.8 and 200.2 both become 200 and leave no pixels.
    return box.x0 != box.x1 && box.y0 != box.y1;
}
