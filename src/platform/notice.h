// A small modal message box with one OK button, shown where the desktop has
// no native one: an X11 dialog. Return, Escape, Space, a click on OK or
// closing the window dismisses it. Without a display the text goes to
// standard error instead.
#pragma once

#include <string>

// Blocks until the user dismissed the box. Returns false when no display
// could be opened (the text then went to standard error, unless the caller
// has written it there already: orStandardError false).
bool showNotice(const std::string& caption, const std::string& text, bool orStandardError = true);
