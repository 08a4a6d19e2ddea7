// Which build this is: the version and the source it was built from
// ("1.0.0+1a2b3c4d5e6f", "-modified" when the tree had changes). Rounds are
// only the same on the same build, so replays and network games compare it.
// The build writes its definition (tools/buildid.cmake).
#pragma once

const char* buildId();
