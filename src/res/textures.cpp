/*
 * Turns picture files into GL textures: each is decoded, uploaded as RGBA bytes and then dropped
 * from main memory. One loader serves both the constructor's fixed set and callers with their own
 * sampling, and can derive a PictureCover from the same decoded image, sparing a second read of
 * the file. A GL context must be current before the first load.
 */
#include "res/textures.h"

#include "core/logger.h"
#include "core/logstep.h"
#include "sdl/image.h"
#include "sdl/sdlimage.h"

namespace {
std::unique_ptr<Texture2D> loadPicture(const std::string& fileName,
                                       std::unique_ptr<PictureCover>* cover = nullptr) {
    // Mipmaps are on because the minifying filter reads them; compression and sRGB decoding are
    // off.
    return Textures::load(fileName, Texture::RGBA, Texture::LINEAR_MIPMAP_LINEAR, Texture::LINEAR,
                          Texture::CLAMP_TO_EDGE, true, false, false, cover);
}
} // namespace

Textures::Textures() {
    // The closing line's wording is kept as it always read in the log.
    const LogStep step("Textures.this()", "Texture.this()");
    logo_ = loadPicture("data/gfx/orbivexlogo.jpg");
    left_ = loadPicture("data/gfx/lefti.png", &leftCover_);
    right_ = loadPicture("data/gfx/righti.png", &rightCover_);
    bottom_ = loadPicture("data/gfx/bottomi.png", &bottomCover_);
    mouse1_ = loadPicture("data/gfx/mouse1.png");
    mouse2_ = loadPicture("data/gfx/mouse2.png");
    border_ = loadPicture("data/gfx/border.jpg");
    eye_ = loadPicture("data/gfx/eye.png");
}

std::unique_ptr<Texture2D> Textures::load(const std::string& fileName, Texture::IFormat format,
                                          Texture::Filter minFilter, Texture::Filter magFilter,
                                          Texture::Wrap wrap, bool mipmaps, bool compressed, bool srgb,
                                          std::unique_ptr<PictureCover>* cover) {
    FileLogger::instance().log(Logger::INFO, ">Loading texture " + fileName);
    auto texture = std::make_unique<Texture2D>(format, compressed, srgb);
    texture->setMinFilter(minFilter);
    texture->setMagFilter(magFilter);
    texture->setWrapS(wrap);
    texture->setWrapT(wrap);
    {
        SDLImage image(fileName);
        // SDL allows access to a surface's pixels only between lock and unlock, so the upload
        // stays inside the pair.
        image.lock();
        texture->setImage(0, image.width(), image.height(), Texture::Format::RGBA, Texture::UNSIGNED_BYTE,
                          image.pixels(), mipmaps);
        image.unlock();
        // Has to happen inside this block, while the decoded image still exists.
        if (cover)
            *cover = std::make_unique<PictureCover>(Image(image));
        FileLogger::instance().log(Logger::INFO, "<Loading texture " + fileName);
    }
    return texture;
}
