# Writes OUT, the definition of buildId(), from VERSION and the git commit
# of SOURCE_DIR; run at every build, it only touches OUT when the id changed,
# so nothing recompiles otherwise. A tree without git (a source package)
# says "unknown".
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed ERROR_QUIET)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no -- src
                  OUTPUT_VARIABLE changes ERROR_QUIET)
  if(NOT changes STREQUAL "")
    set(commit "${commit}-modified")
  endif()
endif()
set(text "// Written by tools/buildid.cmake at build time.\n#include \"core/buildid.h\"\n\nconst char* buildId()\n{\n    return \"${VERSION}+${commit}\";\n}\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
