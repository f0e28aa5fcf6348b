# Compiles each public header on its own, as an application built with clang includes it,
# with every warning an error.
#   cmake -DCLANGXX=<clang++ or NOTFOUND> -DINCLUDE_DIR=<include> -DWORK_DIR=<scratch> -P publicheaders_test.cmake
# Without clang++ the check is skipped, except under CI=true, where its absence is a failure:
# the build machines install it (scripts/install-deps.sh).

if(NOT CLANGXX)
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "clang++ was not found when the build was configured, so the public headers cannot be "
                        "checked; install clang (scripts/install-deps.sh) and configure again")
  endif()
  message("clang++ was not found when the build was configured: public-header check skipped")
  return()
endif()

file(GLOB headers RELATIVE "${INCLUDE_DIR}" "${INCLUDE_DIR}/orvpylonwrapper3x/*.h")
list(SORT headers)
if(NOT headers)
  message(FATAL_ERROR "no public headers below ${INCLUDE_DIR}/orvpylonwrapper3x")
endif()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(failed "")
foreach(header IN LISTS headers)
  string(MAKE_C_IDENTIFIER "${header}" unit)
  set(source "${WORK_DIR}/${unit}.cpp")
  file(WRITE "${source}" "#include <${header}>\n")
  execute_process(
    COMMAND "${CLANGXX}" -std=c++17 -Wall -Wextra -Werror -fsyntax-only "-I${INCLUDE_DIR}" "${source}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(result EQUAL 0)
    message("ok: ${header}")
  else()
    message("FAILED: ${header}\n${output}")
    list(APPEND failed "${header}")
  endif()
endforeach()

if(failed)
  list(JOIN failed ", " failedText)
  message(FATAL_ERROR "clang++ (${CLANGXX}) does not compile these public headers cleanly: ${failedText}")
endif()
