/*
 * Assigns textures to units through two parallel arrays, one with the texture on each unit and one
 * with its age. bind() reuses the texture's unit if it has one and otherwise takes the unit with
 * the highest age, unbinding its occupant first. GL calls here act on the active unit, so
 * activate() precedes them.
 */
#include "gl/textureunit.h"

#include "gl/glstate.h"
#include "gl/texture.h"
#include "core/assert.h"
#include "core/logger.h"

TextureUnits::TextureUnits(GLState& glState) : glState_(glState) {
    FileLogger::instance().log(Logger::INFO, ">TextureUnits.this()");
    GLint fixedUnits = 0;
    GLint imageUnits = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &fixedUnits);
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &imageUnits);
    // Only the fixed-function units accept glEnable and glDisable for texture targets; the others
    // can be read by shaders alone, so bind() and unbind() compare with fixedCount_.
    fixedCount_ = fixedUnits;
    count_ = imageUnits;
    textures_.assign(count_, nullptr);
    ages_.assign(count_, NEVER_USED);
    FileLogger::instance().log(Logger::INFO, "<TextureUnits.this()");
}

int TextureUnits::bind(Texture& texture) {
    const int bound = unitOf(texture);
    if (bound >= 0) {
        // A hit resets this age without raising the others, so ages count placements, not bind()
        // calls.
        ages_[bound] = 0;
        activate(bound);
        return bound;
    }

    // The oldest unit wins; never-used units carry the largest age, so they
    // fill up in index order before anything is evicted. Ties go to the
    // lowest index.
    int unit = 0;
    // With ages 2, 0, 1 unit 0 is taken, and the ages become 0, 1, 2.
    for (int i = 1; i < count_; ++i)
        if (ages_[i] > ages_[unit])
            unit = i;
    if (textures_[unit] != nullptr)
        unbind(unit);

    textures_[unit] = &texture;
    // NEVER_USED is the largest int, so raising it would overflow.
    for (int& age : ages_)
        if (age != NEVER_USED)
            ++age;
    ages_[unit] = 0;

    activate(unit);
    glBindTexture(texture.target(), texture.handle());
    if (unit < fixedCount_)
        glEnable(texture.target());
    glState_.check();
    return unit;
}

// The unit keeps its age, so emptying it does not move it ahead in bind()'s choice.
void TextureUnits::unbind(int unit) {
    ORBIVEX_ASSERT(unit >= 0 && unit < count_);
    const Texture* texture = textures_[unit];
    if (texture == nullptr)
        return;
    const GLenum target = texture->target();
    textures_[unit] = nullptr;
    activate(unit);
    glBindTexture(target, 0);
    if (unit < fixedCount_)
        glDisable(target);
    glState_.check();
}

void TextureUnits::unbind(const Texture& texture) {
    bool found = false;
    for (int unit = 0; unit < count_; ++unit) {
        if (textures_[unit] != &texture)
            continue;
        // A texture lives on one unit at most; a second one means the table
        // was corrupted.
        ORBIVEX_ASSERT(!found);
        found = true;
        unbind(unit);
    }
}

void TextureUnits::unbindAll() {
    for (int unit = 0; unit < count_; ++unit)
        if (textures_[unit] != nullptr)
            unbind(unit);
}

void TextureUnits::forget() {
    textures_.assign(count_, nullptr);
    ages_.assign(count_, NEVER_USED);
    // No unit has number -1, so the next activate() is sure to call glActiveTexture.
    activeUnit_ = -1;
}

int TextureUnits::unitOf(const Texture& texture) const {
    int result = -1;
    for (int unit = 0; unit < count_; ++unit) {
        if (textures_[unit] != &texture)
            continue;
        ORBIVEX_ASSERT(result < 0);
        result = unit;
    }
    return result;
}

void TextureUnits::activate(int unit) {
    if (unit == activeUnit_)
        return;
    glActiveTexture(GL_TEXTURE0 + unit);
    activeUnit_ = unit;
}
