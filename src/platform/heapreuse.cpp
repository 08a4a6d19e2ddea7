#include "platform/heapreuse.h"

#include <malloc.h>

namespace {

constexpr int MMAP_THRESHOLD = 32 << 20;
constexpr int TRIM_THRESHOLD = 128 << 20;

} // namespace

void keepFreedMemoryForReuse()
{
    // Setting either fixes it: the library no longer moves the thresholds
    // by itself. A refusal leaves the defaults, which only cost time.
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
}
