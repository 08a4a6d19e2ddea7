// Whether a file holds MPEG audio frames. SDL_mixer picks its MP3 decoder
// from the file name alone and accepts any bytes, so a corrupt track would
// load and then end at once, every frame; looking for real frames lets the
// loader refuse it the way an undecodable file should be refused.
#pragma once

#include <string>

// True when, after an optional ID3v2 tag, two consecutive valid MPEG audio
// frame headers appear within the first 64 KiB of the file.
bool containsMpegAudio(const std::string& fileName);
