// The game's fixed set of pictures (logo, menu pointers, decor, camera
// border), loaded once at start-up into textures that live for the run.
// Pictures keep their sRGB-encoded bytes; shaders working in linear light
// convert them.
#pragma once

#include "gl/texture.h"
#include "gl/texture2d.h"
#include "res/picturecover.h"

#include <memory>
#include <string>

class Textures {
public:
    // Raises SDLError naming the first picture that cannot be loaded.
    Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    Texture2D& logo() const { return *logo_; }
    Texture2D& left() const { return *left_; }
    Texture2D& right() const { return *right_; }
    Texture2D& bottom() const { return *bottom_; }
    Texture2D& mouse1() const { return *mouse1_; }
    Texture2D& mouse2() const { return *mouse2_; }
    Texture2D& border() const { return *border_; }
    Texture2D& eye() const { return *eye_; }
    // Where the three creature pictures hold anything.
    const PictureCover& leftCover() const { return *leftCover_; }
    const PictureCover& rightCover() const { return *rightCover_; }
    const PictureCover& bottomCover() const { return *bottomCover_; }

    // Loads one picture file into a new texture with the given sampling;
    // with `cover`, also finds where the picture holds anything.
    static std::unique_ptr<Texture2D> load(const std::string& fileName, Texture::IFormat format,
                                           Texture::Filter minFilter, Texture::Filter magFilter,
                                           Texture::Wrap wrap, bool mipmaps, bool compressed, bool srgb,
                                           std::unique_ptr<PictureCover>* cover = nullptr);

private:
    std::unique_ptr<Texture2D> logo_;
    std::unique_ptr<Texture2D> left_;
    std::unique_ptr<Texture2D> right_;
    std::unique_ptr<Texture2D> bottom_;
    std::unique_ptr<Texture2D> mouse1_;
    std::unique_ptr<Texture2D> mouse2_;
    std::unique_ptr<Texture2D> border_;
    std::unique_ptr<Texture2D> eye_;
    std::unique_ptr<PictureCover> leftCover_;
    std::unique_ptr<PictureCover> rightCover_;
    std::unique_ptr<PictureCover> bottomCover_;
};
