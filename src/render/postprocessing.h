// The last pass of every frame: turns the frame the game rendered into its
// main texture into the picture on the window. It builds a blurred copy of
// the frame (the Gaussian pyramid, or the frame's own mipmaps when the blur
// is off or unavailable) and draws one window-sized quad with the "final"
// program, which sharpens, adds the bloom and applies the display curve.
//
// Linear light (HDR in effect since the start, with post-processing on): the frame is a
// float texture of linear colours and gammaExp also encodes for the
// display. Otherwise the frame is display-encoded and only the user's
// gamma factor applies.
#pragma once

#include "math/box2.h"
#include "render/displaycurve.h"
#include "render/postlook.h"

#include <exception>
#include <functional>
#include <memory>

class FBO;
class GaussianBlur;
class Settings;
class Shader;
class ShaderPool;
class Texture2D;

class PostProcessing {
public:
    using BlurFactory = std::function<std::unique_ptr<GaussianBlur>(ShaderPool&, Texture2D&)>;

    // The blur is built here; if it raises GaussianBlurError the game goes on
    // with mipmaps (blurAvailable() becomes false; the player's blurQuality
    // stays as chosen). settings: the gamma and blur choices, read each frame.
    PostProcessing(const Settings& settings, FBO& output, ShaderPool& pool, Texture2D& source, box2 viewport);
    // The same with another way to build the blur (a seam for tests).
    PostProcessing(const Settings& settings, FBO& output, ShaderPool& pool, Texture2D& source, box2 viewport,
                   const BlurFactory& makeBlur);
    ~PostProcessing();
    PostProcessing(const PostProcessing&) = delete;
    PostProcessing& operator=(const PostProcessing&) = delete;

    // Once per frame, after every state has drawn into the source: one
    // pass that draws into the output with the look's amounts and leaves the
    // GL state as it was.
    void render(const PostLook& look);

    // The display curve's exponent for the current settings.
    float gammaExp() const;
    // Whether the driver gave the blur pyramid (it can fail at any frame).
    bool blurAvailable() const { return blurAvailable_; }
    static std::unique_ptr<GaussianBlur> defaultBlur(ShaderPool& pool, Texture2D& source);

    // Null when the blur could not be built.
    GaussianBlur* blur() const { return blur_.get(); }

private:
    void blurFailed(const std::exception& error);
    // The fitted display curve for the current settings, fitted again only
    // when the gamma choice changed.
    const DisplayCurve& displayCurve();

    const Settings& settings_;
    box2 viewport_;
    bool blurAvailable_ = false;
    Shader* finalShader_ = nullptr;
    // The final pass reading the frame's mipmaps: compiled the first time
    // the pyramid is not used.
    Shader* mipmapFinalShader_ = nullptr;
    Texture2D& source_;
    std::unique_ptr<GaussianBlur> blur_;
    FBO& output_;
    ShaderPool& pool_;
    DisplayCurve curve_{1.0f};
};
