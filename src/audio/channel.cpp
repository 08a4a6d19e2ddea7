/*
 * Drives music streams by passing their handle to the back end, reached through the device object
 * that each channel refers to.
 */
#include "audio/channel.h"

namespace {

const uint32_t SLIDE_MILLISECONDS = 100;

uint32_t createStream(BASSSystem& system, const std::string& path)
{
    const uint32_t handle = system.library().api().streamCreateFile(path);
    if (handle == 0) {
        system.library().refuseFile(path);
    }
    return handle;
}

} // namespace

void BASSChannel::play(bool restart)
{
    if (!system_.library().api().channelPlay(handle(), restart))
        system_.library().throwIfError();
}

bool BASSChannel::isPlaying()
{
    return system_.library().api().channelIsActive(handle()) == AudioBackend::ACTIVE_PLAYING;
}

void BASSChannel::slideVolume(float volume)
{
    // The result is ignored, so a slide that fails leaves no trace.
    system_.library().api().channelSlideAttribute(handle_, AudioBackend::ATTRIB_VOL, volume, SLIDE_MILLISECONDS);
}

// The file is loaded while the base class argument is computed. If that throws, the destructor
// never runs and no handle is freed.
BASSStream::BASSStream(BASSSystem& system, const std::string& path) : BASSChannel(createStream(system, path), system)
{
}

BASSStream::~BASSStream()
{
    system_.library().api().streamFree(handle());
}
