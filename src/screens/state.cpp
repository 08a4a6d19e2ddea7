/*
 * Fetches shared services from the GameContext at each call and works out the drawing box.
 */
#include "screens/state.h"

#include <algorithm>

#include "scene/gamecontext.h"

vec2 State::mousePosition() const { return context_->mousePosition(); }
Textures* State::textures() const { return context_->textures(); }
BitmapFont* State::font() const { return context_->font(); }
SoundManager* State::soundManager() const { return context_->soundManager(); }

box2 State::screenBox() const
{
    const int w = context_->width();
    const int h = context_->height();
    // Keeps the corners ordered even for a negative size: -5 gives -5 to 0.
    return box2(std::min(0, w), std::min(0, h), std::max(0, w), std::max(0, h));
}
