// The exact text of the files the game writes, as a player or a maintainer
// finds them: checked byte for byte by the logger, settings and start-up tests.
#pragma once

// The head of log.htm, up to and including "<body>", with its line ends.
extern const char* const EXPECTED_LOG_HEADER;

// The four sections of orbivex.ini that every version of the game writes,
// every key at its default: files written before the [match] section existed.
extern const char* const EXPECTED_BASE_SETTINGS;

// orbivex.ini as the first start writes it, every key at its default: the
// four base sections, then the sections of our own additions.
extern const char* const EXPECTED_DEFAULT_SETTINGS;
