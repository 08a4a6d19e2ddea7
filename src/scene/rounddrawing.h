// The look of one round: everything GL that shows its scene (the surfaces'
// meshes, a batch set per worm and per power-up, the sparks), built when the
// round is and drawn for each camera. It reads the scene manager and never
// changes it; the round runs the same with or without one.
#pragma once

#include <memory>
#include <vector>

#include "math/ellipsoidshadow.h"
#include "math/mat4.h"

class GameContext;
class PlayerDrawing;
class PowerupDrawing;
class SceneManager;
class SurfaceMesh;

class RoundDrawing {
public:
    // Builds a mesh for each of the scene's surfaces, the parts buried inside
    // another surface left out, and the worms' and power-ups' batches. No GL
    // is touched before the first draw.
    RoundDrawing(const SceneManager& scene, GameContext& context);
    ~RoundDrawing();
    RoundDrawing(const RoundDrawing&) = delete;
    RoundDrawing& operator=(const RoundDrawing&) = delete;

    // The scene as one camera sees it: surfaces first (depth-tested, culled),
    // then the sparks, the power-ups and the worms. view is the camera's view
    // matrix and inverseView its inverse; time is handed down unused.
    void draw(double time, const mat4& view, const mat4& inverseView);

    // One per surface of the scene, in its order.
    const SurfaceMesh& surfaceMesh(int i) const { return *surfaces_[static_cast<size_t>(i)]; }
    // What the surfaces hide from the eye of the view drawn last, in world
    // coordinates.
    const std::vector<EllipsoidShadow>& shadows() const { return shadows_; }

private:
    const SceneManager* scene_ = nullptr;
    GameContext* context_ = nullptr;
    std::vector<std::unique_ptr<SurfaceMesh>> surfaces_;
    std::vector<std::unique_ptr<PlayerDrawing>> players_;   // by worm index
    std::vector<std::unique_ptr<PowerupDrawing>> powerups_; // by Powerup::number()
    std::vector<EllipsoidShadow> shadows_; // kept between frames: no allocation once grown
};
