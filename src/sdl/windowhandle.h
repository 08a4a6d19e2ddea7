// The native handle of the SDL window (the X11 window), which the audio
// device is given when it opens.
#pragma once

// Null when SDL has no window or cannot tell its handle.
void* nativeWindowHandle();
