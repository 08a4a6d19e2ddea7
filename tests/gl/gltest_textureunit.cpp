// The texture-unit table on a real context: which unit a texture lands on,
// what is evicted, and that cached bindings really skip GL work.
#include "gl/glstate.h"
#include "gl/texture2d.h"
#include "gl/textureunit.h"
#include "support/glcontext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TextureUnits& units() { return GLState::current()->textureUnits(); }

// GL queries on a unit, leaving GL's active unit where the table's cache
// believes it is.
GLint boundOn(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint handle = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &handle);
    glActiveTexture(GL_TEXTURE0 + units().activeUnit());
    return handle;
}

bool texturingOn(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    const bool enabled = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    glActiveTexture(GL_TEXTURE0 + units().activeUnit());
    return enabled;
}

class TextureUnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureGLContext();
        units().unbindAll();
    }
    // Each new texture binds itself while it sets its defaults.
    static std::unique_ptr<Texture2D> newTexture() { return std::make_unique<Texture2D>(Texture::RGBA); }
};

TEST_F(TextureUnitsTest, FillsFreeUnitsInOrderThenEvictsTheLeastRecentlyBound) {
    const int count = units().count();
    ASSERT_GE(count, 4);
    std::vector<std::unique_ptr<Texture2D>> textures;
    for (int i = 0; i < count; ++i) {
        textures.push_back(newTexture());
        EXPECT_EQ(units().unitOf(*textures.back()), i);
    }

    // Full table: the first texture bound goes.
    auto extra = newTexture();
    EXPECT_EQ(units().unitOf(*extra), 0);
    EXPECT_EQ(units().unitOf(*textures[0]), -1);
    EXPECT_EQ(boundOn(0), static_cast<GLint>(extra->handle()));

    // Using textures[1] again makes textures[2] the oldest.
    EXPECT_EQ(textures[1]->bind(), 1);
    auto another = newTexture();
    EXPECT_EQ(units().unitOf(*another), 2);
    EXPECT_EQ(units().unitOf(*textures[1]), 1);
    EXPECT_EQ(units().unitOf(*textures[2]), -1);

    // The evicted texture comes back on the now oldest unit, textures[3].
    EXPECT_EQ(textures[0]->bind(), 3);
    EXPECT_EQ(boundOn(3), static_cast<GLint>(textures[0]->handle()));
}

TEST_F(TextureUnitsTest, RebindingSkipsGLButActivatesTheUnit) {
    auto first = newTexture();
    auto second = newTexture();
    const int unit = units().unitOf(*first);
    ASSERT_GE(unit, 0);
    ASSERT_NE(units().unitOf(*second), unit);
    EXPECT_NE(units().activeUnit(), unit);

    // Clear the GL binding behind the table's back: a cached bind must not
    // restore it, which shows that no glBindTexture was issued.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0 + units().activeUnit());

    EXPECT_EQ(first->bind(), unit);
    EXPECT_EQ(units().age(unit), 0);
    EXPECT_EQ(units().activeUnit(), unit);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0 + unit);
    EXPECT_EQ(boundOn(unit), 0);
}

TEST_F(TextureUnitsTest, UnbindingClearsTheUnitAndItsFixedFunctionSwitch) {
    auto texture = newTexture();
    const int unit = texture->bind();
    ASSERT_LT(unit, units().fixedCount());
    EXPECT_TRUE(texturingOn(unit));

    units().unbind(*texture);
    EXPECT_EQ(units().texture(unit), nullptr);
    EXPECT_EQ(boundOn(unit), 0);
    EXPECT_FALSE(texturingOn(unit));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureUnitsTest, DestroyedTextureLeavesTheTable) {
    auto texture = newTexture();
    const int unit = units().unitOf(*texture);
    ASSERT_GE(unit, 0);
    texture.reset();

    EXPECT_EQ(units().texture(unit), nullptr);
    EXPECT_EQ(boundOn(unit), 0);
    // The GL state's teardown walks the table: nothing dangling is left in it.
    for (int i = 0; i < units().count(); ++i)
        EXPECT_EQ(units().texture(i), nullptr) << "unit " << i;
    units().unbindAll();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
