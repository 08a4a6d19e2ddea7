#include "screens/state.h"

#include <algorithm>

#include "scene/gamecontext.h"

float State::setBlurAmount(float amount) { return context_->setBlurAmount(amount); }
float State::setPPAmount(float amount) { return context_->setPPAmount(amount); }
float State::setHFAmount(float amount) { return context_->setHFAmount(amount); }
float State::blurAmount() const { return context_->blurAmount(); }
float State::PPAmount() const { return context_->PPAmount(); }
float State::HFAmount() const { return context_->HFAmount(); }
vec2 State::mousePosition() const { return context_->mousePosition(); }
Textures* State::textures() const { return context_->textures(); }
BitmapFont* State::font() const { return context_->font(); }
SoundManager* State::soundManager() const { return context_->soundManager(); }

box2 State::screenBox() const
{
    const int w = context_->width();
    const int h = context_->height();
    return box2(std::min(0, w), std::min(0, h), std::max(0, w), std::max(0, h));
}
