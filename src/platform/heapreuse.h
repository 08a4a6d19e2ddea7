// How the process's heap gives memory back. By default the C library hands
// large freed blocks straight back to the kernel and trims the heap's top as
// soon as 128 KiB lie free. The GL driver frees and allocates megabytes every
// frame (each worm's vertex buffer is replaced when it moves), so every frame
// touched those pages afresh; where a page fault costs some 12 microseconds
// that doubled the frame time of a round of long worms, depending only on
// where earlier allocations happened to lie.
#pragma once

// Keeps freed blocks of up to 32 MiB, and up to 128 MiB at the heap's top, in
// the process for reuse. Call once at start, before any thread is started.
void keepFreedMemoryForReuse();
