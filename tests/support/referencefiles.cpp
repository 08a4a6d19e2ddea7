/*
 * Holds the reference texts as string constants. Both settings constants are built from one macro,
 * so changing a base default there changes the two together, while the match, network and
 * accessibility sections belong to the longer text only. The header must stay included: a
 * namespace-scope const is internal to its file in C++ unless an earlier extern declaration, as
 * found there, makes it visible to the linker.
 */
#include "support/referencefiles.h"

const char* const EXPECTED_LOG_HEADER =
    "<html>\n"
    "<head>\n"
    "<style>\n"
    "body { margin: 0px; padding: 0px; font-family: courier new, courier; font-size: 9pt; color: white; "
    "background-color: #000000; }\n"
    "div { margin: 5px 5px 5px 5px; }\n"
    ".CRAP { color: #9b7766; text-align: left;}\n"
    ".INFO { color: #80cf49; text-align: left;}\n"
    ".WTF { color: #ff8020; text-align: left; text-decoration: bold;}\n"
    ".EPICFAIL { color: #ff2020; text-align: left; text-decoration: bold;}\n"
    "b { color: #ffff20; text-align: left; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n";

// Every section ends with an empty line, the last one too.
#define BASE_SETTINGS_TEXT \
    "[graphics]\n" \
    "resolution=0\n" \
    "fullscreen=true\n" \
    "usePostProcessing=true\n" \
    "useHDR=true\n" \
    "blurQuality=true\n" \
    "gammaModifier=2\n" \
    "\n" \
    "[sound]\n" \
    "music=7\n" \
    "soundfx=7\n" \
    "\n" \
    "[game]\n" \
    "humans=2\n" \
    "ia=3\n" \
    "\n" \
    "[controls]\n" \
    "player0left=276\n" \
    "player0right=275\n" \
    "player1left=97\n" \
    "player1right=100\n" \
    "player2left=106\n" \
    "player2right=108\n" \
    "player3left=260\n" \
    "player3right=262\n" \
    "\n"

const char* const EXPECTED_BASE_SETTINGS = BASE_SETTINGS_TEXT;

// The compiler joins adjacent string literals, which works with the macro but would not with the
// pointer EXPECTED_BASE_SETTINGS. The empty line that ends the macro separates [controls] from
// [match].
const char* const EXPECTED_DEFAULT_SETTINGS = BASE_SETTINGS_TEXT
    "[match]\n"
    "computers=0\n"
    "hud=false\n"
    "match=0\n"
    "skill=1\n"
    "\n"
    "[network]\n"
    "port=27960\n"
    "\n"
    "[accessibility]\n"
    "colours=0\n"
    "menus=0\n"
    "\n";
