# Writes OUT, the program version line's source: the project version and, in a git checkout,
# the commit. Rewritten only when the text changes, so a build without a new commit recompiles
# nothing.
#   cmake -DSOURCE_DIR=... -DOUT=... -DVERSION=... -P version.cmake
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(commit "")
  endif()
endif()
if(commit)
  set(TUBESORT_VERSION_TEXT "${VERSION} (commit ${commit})")
else()
  set(TUBESORT_VERSION_TEXT "${VERSION}")
endif()
file(CONFIGURE OUTPUT "${OUT}" CONTENT [[
// Made by the build from the project version and the commit.
#include "cli/version.h"

namespace cli {
const char* VersionText() { return "@TUBESORT_VERSION_TEXT@"; }
}  // namespace cli
]] @ONLY)
