// What the end-to-end tests look for in the game's window.
#pragma once

#include <string>

#include "support/xdisplay.h"

// The menu title's orange-red.
inline bool titleColour(int r, int g, int b) { return r > 150 && g < 130 && b < 110 && r > g + 60; }

// Title-coloured pixels where every menu writes its title (top centre).
inline int titlePixels(const Screenshot& shot) { return shot.count(0.3f, 0.05f, 0.7f, 0.145f, titleColour); }

// Pixels of the title band that differ between two screens.
inline int titleDifference(const Screenshot& a, const Screenshot& b)
{
    return a.differingPixels(b, 0.3f, 0.05f, 0.7f, 0.145f);
}

// Keeps a screenshot beside the build for the README and for a look by eye.
void keepScreenshot(const Screenshot& shot, const std::string& name);

// The number in "key=value" of an INI text, or -1.
int iniValue(const std::string& ini, const std::string& key);
