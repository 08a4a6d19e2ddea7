// Which texture sits on which texture unit. Callers never pick a unit: they
// ask for a texture to be bound and get the unit back (to hand to a sampler
// uniform). A full table evicts the texture bound longest ago, and both the
// binding and the active unit are cached so redundant GL calls are skipped.
#pragma once

#include <GL/glew.h>

#include <vector>

class GLState;
class Texture;

class TextureUnits {
public:
    // Ages of units that have never held a texture: they are taken first.
    static constexpr int NEVER_USED = 2147483647;

    explicit TextureUnits(GLState& glState);
    TextureUnits(const TextureUnits&) = delete;
    TextureUnits& operator=(const TextureUnits&) = delete;

    // Binds the texture (if it is not bound yet), makes its unit active and
    // returns the unit number.
    int bind(Texture& texture);
    void unbind(int unit);
    void unbind(const Texture& texture);
    void unbindAll();
    // Empties the table and forgets the active unit without a GL call, as
    // if no texture had ever been bound (GLState::forgetBindings()).
    void forget();

    // Unit holding the texture, or -1.
    int unitOf(const Texture& texture) const;
    const Texture* texture(int unit) const { return textures_.at(unit); }
    int age(int unit) const { return ages_.at(unit); }
    int count() const { return count_; }
    int fixedCount() const { return fixedCount_; }
    // -1 after forget(), until a unit is activated again.
    int activeUnit() const { return activeUnit_; }

private:
    void activate(int unit);

    GLState& glState_;
    int count_ = 0;
    int fixedCount_ = 0;
    int activeUnit_ = 0;
    std::vector<const Texture*> textures_;
    std::vector<int> ages_;
};
