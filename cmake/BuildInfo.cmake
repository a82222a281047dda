# Writes the definitions of src/app/BuildInfo.h: run at every build (cmake -P), so the commit is the
# one built, not the one configured. The file is rewritten only when its text changes, so an
# unchanged commit rebuilds nothing.
#   -DSOURCE_DIR=<repository> -DVERSION=<project version> -DOUTPUT=<file.cpp>
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
    OUTPUT_VARIABLE found
    RESULT_VARIABLE result
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  if(result EQUAL 0 AND found MATCHES "^[0-9a-f]+$")
    set(commit "${found}")
  endif()
endif()
set(text "// Written by cmake/BuildInfo.cmake at build time.
#include \"app/BuildInfo.h\"

namespace App::BuildInfo {

const char* Version() {
    return \"${VERSION}\";
}
const char* Commit() {
    return \"${commit}\";
}

}  // namespace App::BuildInfo
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
