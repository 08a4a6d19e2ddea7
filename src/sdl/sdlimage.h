// A picture file loaded with SDL_image and converted to one fixed layout:
// 32-bit RGBA, red in the lowest byte (R, G, B, A in memory on this
// little-endian machine, as GL_RGBA with GL_UNSIGNED_BYTE reads it), top row
// first, rows of exactly width * 4 bytes.
#pragma once

#include <SDL/SDL.h>

#include <string>

class SDL;

class SDLImage {
public:
    // Raises SDLError naming the file when it is missing, unreadable or not a
    // picture SDL_image can decode.
    explicit SDLImage(const std::string& fileName);
    ~SDLImage();
    SDLImage(const SDLImage&) = delete;
    SDLImage& operator=(const SDLImage&) = delete;

    // Only lock what SDL says must be locked before its pixels are read.
    void lock();
    void unlock();

    SDL_Surface* surface() const { return surface_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    const void* pixels() const { return surface_->pixels; }

private:
    SDL& sdl_;
    SDL_Surface* surface_ = nullptr;
};
