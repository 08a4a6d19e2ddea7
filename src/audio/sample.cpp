/*
 * Ties a loaded effect's handle to the object's lifetime and plays it through the channel that the
 * back end gives for it.
 */
#include "audio/sample.h"

namespace {

const uint32_t ONE_SLOT = 1;

} // namespace

BASSSample::BASSSample(BASSSystem& system, const std::string& path) : system_(system)
{
    handle_ = system.library().api().sampleLoad(path, ONE_SLOT, AudioBackend::SAMPLE_OVER_POS);
    if (handle_ == 0) {
        system.library().refuseFile(path);
    }
}

BASSSample::~BASSSample()
{
    system_.library().api().sampleFree(handle_);
}

void BASSSample::play(float volume)
{
    AudioBackend& api = system_.library().api();
    const uint32_t channel = api.sampleGetChannel(handle_, false);
    if (channel == 0)
        return;
    // Volume first, then start, so that the effect does not begin at the level of its previous
    // play.
    api.channelSetAttribute(channel, AudioBackend::ATTRIB_VOL, volume);
    api.channelPlay(channel, true);
}
