# The header of named string ids: a table's names become its constants, in the namespace
# asked for, and a name that contradicts another is refused with the line that gives it.
#   cmake -DORVSTRTAB=<orvstrtab> -DWORK_DIR=<scratch> -P orvstrtab_names_test.cmake

file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures "")

# <case name> <table text> <expected: "ok" or the error text the generator prints>
function(check_table name text expected)
  file(WRITE "${WORK_DIR}/${name}.strings" "${text}")
  execute_process(
    COMMAND "${ORVSTRTAB}" --names --namespace App::Messages "${WORK_DIR}/${name}.strings" "${WORK_DIR}/${name}.h"
    RESULT_VARIABLE result ERROR_VARIABLE error)
  if(expected STREQUAL "ok")
    if(NOT result EQUAL 0)
      list(APPEND failures "${name}: refused: ${error}")
    endif()
  elseif(result EQUAL 0 OR NOT error MATCHES "${expected}")
    list(APPEND failures "${name}: expected '${expected}', got ${result}: ${error}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

check_table(named "# a comment\n0x6000=kMsgFirst 0x409 First\n0x6000 0x407 Erste\n0x6001=kMsgSecond 0x409 Second\n0x6001=kMsgSecond 0x407 Zweite\n0x6002 0x409 Unnamed\n" ok)
check_table(renamed "0x10=kA 0x409 a\n0x10=kB 0x407 b\n" "renamed.strings:2: error: the id is named kA already")
check_table(shared "0x10=kA 0x409 a\n0x11=kA 0x409 b\n" "shared.strings:2: error: the name kA is given to another id already")
check_table(notanidentifier "0x10=1st 0x409 a\n" "notanidentifier.strings:1: error: bad name '1st'")
check_table(emptyname "0x10= 0x409 a\n" "emptyname.strings:1: error: bad name ''")

file(READ "${WORK_DIR}/named.h" header)
foreach(line "namespace App::Messages {" "inline constexpr std::uint32_t kMsgFirst = 0x6000;"
             "inline constexpr std::uint32_t kMsgSecond = 0x6001;")
  string(FIND "${header}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND failures "named.h lacks '${line}'")
  endif()
endforeach()
string(REGEX MATCHALL "constexpr" constants "${header}")
list(LENGTH constants count)
if(NOT count EQUAL 2)
  list(APPEND failures "named.h has ${count} constants, not 2:\n${header}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
