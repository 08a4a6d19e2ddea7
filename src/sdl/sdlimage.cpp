/*
 * Decodes a file with SDL_image, converts the result to the fixed layout and keeps only the
 * converted surface. The constructor either ends with a surface or throws, so the accessors need
 * no null check. Pixel reads belong between lock() and unlock().
 */
#include "sdl/sdlimage.h"

#include "core/format.h"
#include "core/logstep.h"
#include "sdl/sdl.h"

#include <SDL/SDL_image.h>

namespace {
// SDL_image's decoders are loaded once per process, on the first picture.
void loadDecoders() {
    // The initializer of a static local runs once, even when several threads arrive together.
    static const bool loaded = [] {
        IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
        return true;
    }();
    (void)loaded;
}

// Each shift matches its mask: green starts at bit 8, so its mask is 0x0000FF00. A loss of 0 keeps
// all 8 bits of a channel.
SDL_PixelFormat rgbaLayout() {
    SDL_PixelFormat format = {};
    format.palette = nullptr;
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rloss = format.Gloss = format.Bloss = format.Aloss = 0;
    format.Rshift = 0;
    format.Gshift = 8;
    format.Bshift = 16;
    format.Ashift = 24;
    format.Rmask = 0x000000FFu;
    format.Gmask = 0x0000FF00u;
    format.Bmask = 0x00FF0000u;
    format.Amask = 0xFF000000u;
    format.colorkey = 0xFF000000u;
    format.alpha = 255;
    return format;
}
} // namespace

SDLImage::SDLImage(const std::string& fileName) : sdl_(SDL::instance()) {
    loadDecoders();
    SDL_Surface* loaded = IMG_Load(fileName.c_str());
    if (loaded == nullptr)
        // The decoder's reason follows the name ("Out of memory" for a huge picture).
        throw SDLError(strFormat("Unable to load image %s: %s", fileName.c_str(), IMG_GetError()));
    SDL_PixelFormat layout = rgbaLayout();
    surface_ = SDL_ConvertSurface(loaded, &layout, 0);
    // Freed before the check below, so a failed conversion does not leak the decoded surface.
    SDL_FreeSurface(loaded);
    if (surface_ == nullptr)
        throw SDLError(strFormat("Cannor convert %s in proper RGBA format", fileName.c_str()));
}

SDLImage::~SDLImage() {
    const LogStep step("SDLImage.~this()");
    if (surface_ != nullptr)
        SDL_FreeSurface(surface_);
}

void SDLImage::lock() {
    if (SDL_MUSTLOCK(surface_))
        SDL_LockSurface(surface_);
}

void SDLImage::unlock() {
    if (SDL_MUSTLOCK(surface_))
        SDL_UnlockSurface(surface_);
}
