// The four levels a round is played on, each a few ellipsoids (unit spheres
// placed by a transform): a ball, a flat disc, two balls joined by a bar, and
// a ball pierced by three bars.
#pragma once

class SceneManager;

constexpr int LEVEL_COUNT = 4;

// Adds the level's surfaces to the scene in their fixed order.
void buildLevel(SceneManager& scene, int level);
