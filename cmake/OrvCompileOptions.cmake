# Compile settings for the project's own targets (never applied to third-party code).

set(ORV_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined | thread)")
if(ORV_SANITIZE)
  add_compile_options(-fsanitize=${ORV_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${ORV_SANITIZE})
endif()

# The libFuzzer harnesses (tests/fuzz, clang): coverage for libFuzzer in every target of ours.
option(ORV_BUILD_FUZZERS "Build the libFuzzer harnesses (clang; the fuzz preset)" OFF)
if(ORV_BUILD_FUZZERS)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Error locations name a file by its path below a source root with backslashes and
# without extension; the prefix maps make __FILE__ start below that root (the compiler
# takes the last map that matches, so the most specific comes last).
function(orv_target_defaults target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough -Werror
    "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/="
    "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/src/="
    "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/sdk/src/="
  )
  # Conversions that may change a value or its sign are spelled out in the library, the SDK,
  # the tool, the module and the benchmarks; the tests, full of literal comparisons, are not
  # held to it. clang decides these warnings from the source alone; g++ decides some after its
  # own folding, so that its findings change with the sanitizers and the optimisation (the
  # asan build warns where the debug build does not). The clang preset checks them
  # (scripts/lint.sh).
  get_target_property(source_dir ${target} SOURCE_DIR)
  string(FIND "${source_dir}/" "${PROJECT_SOURCE_DIR}/tests/" tests_position)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT tests_position EQUAL 0)
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
  endif()
  # Headers found through a layer's include root (OrvLayers.cmake) are named below it too.
  foreach(layer IN LISTS ORV_LAYERS)
    target_compile_options(${target} PRIVATE "-fmacro-prefix-map=${ORV_LAYER_ROOT}/${layer}/=")
  endforeach()
endfunction()
