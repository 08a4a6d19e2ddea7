// Loaded into the game by the unattended run (LD_PRELOAD): counts the frames
// the game shows in a small shared file that the run reads, so that a game
// that stops drawing is seen from outside without changing the game.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The counter lives in $ORBIVEX_FRAME_COUNT_FILE, mapped once; without the
// variable nothing is counted.
volatile uint64_t* sharedCounter()
{
    static volatile uint64_t* const counter = []() -> volatile uint64_t* {
        const char* path = std::getenv("ORBIVEX_FRAME_COUNT_FILE");
        if (!path)
            return nullptr;
        const int fd = ::open(path, O_RDWR | O_CREAT, 0644);
        if (fd < 0)
            return nullptr;
        void* mapped = MAP_FAILED;
        if (::ftruncate(fd, sizeof(uint64_t)) == 0)
            mapped = ::mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        return mapped == MAP_FAILED ? nullptr : static_cast<volatile uint64_t*>(mapped);
    }();
    return counter;
}

} // namespace

extern "C" void SDL_GL_SwapBuffers(void)
{
    using Swap = void (*)();
    static const Swap real = reinterpret_cast<Swap>(::dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    if (real)
        real();
    if (volatile uint64_t* counter = sharedCounter())
        *counter = *counter + 1;
}
