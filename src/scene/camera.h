// One player's view: follows that player's worm from above with a smoothed
// frame, draws the scene into the player's part of the screen, writes
// "You win" over a winner's view and frames it with a border in the player's
// colour. A winner's view grows to the whole game area; a loser's shrinks
// away once its worm's body is gone, unless the view follows another worm
// (see Spectator). Boxes are in game-area pixels, from (0, 0).
#pragma once

#include "math/box2.h"
#include "math/mat4.h"
#include "math/vec3.h"

class GameContext;
class RoundDrawing;
class SceneManager;

class Camera {
public:
    static constexpr float FOV = 60.0f; // vertical, degrees
    static constexpr float NEAR_PLANE = 0.01f;
    static constexpr float FAR_PLANE = 100.0f;

    // The scene is read, the round's drawing draws it into the view.
    Camera(SceneManager* sceneManager, RoundDrawing* drawing, int playerIndex, box2 splitViewport, box2 gameArea,
           GameContext& context);
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Hangs 1.5 above the worm looking just ahead of it, heading up the screen.
    mat4 viewMatrix() const;
    void draw(double time, double alpha);
    // The first update copies the head's frame; later ones move 1 - e^(-8 dt)
    // of the way. Only dt is used.
    void update(double time, double dt);

    // Where the view goes at fade value alpha: the split box blended towards
    // the game area by winFade, shrunk about its centre by (1 - loseFade) alpha.
    // False when nothing is left to draw.
    bool viewport(double alpha, box2& box) const;

    int playerIndex() const { return playerIndex_; }
    // The worm the view hangs above: the player's own unless it watches
    // another. A new worm is jumped to, not flown to across the level.
    void follow(int worm);
    // Under the match rules a winner's view keeps its share of the screen:
    // every view names the winner instead.
    void setGrowsOnWin(bool grows) { growsOnWin_ = grows; }
    int followed() const { return followed_; }
    bool initialized() const { return initialized_; }
    vec3 position() const { return position_; }
    vec3 normal() const { return normal_; }
    vec3 side() const { return side_; }
    vec3 forward() const { return forward_; }
    float winFade() const { return winFade_; }
    float loseFade() const { return loseFade_; }

private:
    void drawOverlay(double time, double alpha, float aspect);
    void drawHeadMarks(double alpha, float aspect);
    void drawBorder(double alpha, float aspect);
    bool colourBlindSafe() const;

    box2 splitViewport_;
    box2 gameArea_;
    int playerIndex_ = 0;
    int followed_ = 0;
    bool growsOnWin_ = true;
    SceneManager* sceneManager_ = nullptr;
    RoundDrawing* drawing_ = nullptr;
    float fov_ = FOV;
    vec3 position_, normal_, side_, forward_;
    vec3 targetPosition_, targetNormal_, targetSide_, targetForward_;
    float loseFade_ = 0.0f;
    float winFade_ = 0.0f;
    bool initialized_ = false;
    GameContext* context_ = nullptr;
};
