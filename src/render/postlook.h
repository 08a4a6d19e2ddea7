// How a screen wants its frame post-processed: the final pass's amounts of
// wide blur, bloom and sharpening. The game starts from the defaults; each
// screen says what it wants and the Game blends the wishes (StateFader).
#pragma once

struct PostLook {
    float blurAmount = 2.0f;
    float ppAmount = 1.0f;
    float hfAmount = 1.5f;

    // This look moved towards `wanted` by `weight`: unchanged at 0, `wanted`
    // at 1 (a screen's fade weight eases its look in and out).
    PostLook towards(const PostLook& wanted, float weight) const
    {
        PostLook mixed;
        mixed.blurAmount = blurAmount * (1.0f - weight) + wanted.blurAmount * weight;
        mixed.ppAmount = ppAmount * (1.0f - weight) + wanted.ppAmount * weight;
        mixed.hfAmount = hfAmount * (1.0f - weight) + wanted.hfAmount * weight;
        return mixed;
    }
};
