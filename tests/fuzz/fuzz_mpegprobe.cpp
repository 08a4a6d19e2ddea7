// The MPEG frame check on any bytes: no crash, and an ID3v2 tag in front
// changes nothing, whatever its size, since the check skips it.
#include "audio/mpegprobe.h"
#include "fuzz/fuzzfile.h"
#include "support/soundfixture.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool plain = containsMpegAudio(fuzzFolder().write("in.mp3", data, size));
    if (bytes.compare(0, 3, "ID3") == 0)
        return 0; // a tag of its own: the tagged copy would skip the wrong bytes
    // The tag's size comes from the input's first byte: small ones and one
    // larger than the scanned window.
    const size_t tagBody = size > 0 && (data[0] & 1) ? 70000 : (size > 0 ? data[0] : 0);
    const std::string tagged = id3Tag(tagBody) + bytes;
    const bool afterTag = containsMpegAudio(
        fuzzFolder().write("tagged.mp3", reinterpret_cast<const uint8_t*>(tagged.data()), tagged.size()));
    FUZZ_CHECK(plain == afterTag);
    return 0;
}
