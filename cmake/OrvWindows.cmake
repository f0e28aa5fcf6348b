# The Windows build (cmake/toolchains/mingw-w64-x86_64.cmake): its third-party code, its host
# tool and the Wine session its tests run in. Debian builds none of the project's libraries for
# Windows; the header-only ones ({fmt} in its header-only mode, nlohmann-json, CLI11 and
# Boost.System, which is header-only since Boost 1.69) come from Debian's headers through a
# folder that holds only them, GoogleTest is built from Debian's source package.
set(ORV_WINDOWS_HEADERS ${CMAKE_BINARY_DIR}/windows-headers)
file(MAKE_DIRECTORY ${ORV_WINDOWS_HEADERS})
foreach(folder fmt nlohmann boost CLI)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/install-deps.sh windows")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${ORV_WINDOWS_HEADERS}/${folder} SYMBOLIC)
endforeach()
foreach(dependency fmt::fmt Boost::system nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${dependency} INTERFACE IMPORTED)
  target_include_directories(${dependency} INTERFACE ${ORV_WINDOWS_HEADERS})
endforeach()
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
find_package(Threads REQUIRED)
# String tables are resources (cmake/OrvStringTable.cmake).
enable_language(RC)

if(ORV_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  # Defines the targets GTest::gtest, GTest::gmock and their _main forms, as find_package does.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# The string-table compiler runs on the build machine: built for it at configure time.
set(ORV_HOST_ORVSTRTAB ${CMAKE_BINARY_DIR}/host/orvstrtab)
set(orvstrtab_sources ${PROJECT_SOURCE_DIR}/buildtools/stringtable/orvstrtab.cpp ${PROJECT_SOURCE_DIR}/src/platform/unicode.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${orvstrtab_sources})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host)
execute_process(
  COMMAND c++ -std=c++17 -O1 -Wall -Werror -I${PROJECT_SOURCE_DIR}/src ${orvstrtab_sources} -o ${ORV_HOST_ORVSTRTAB}
  RESULT_VARIABLE orvstrtab_result)
if(NOT orvstrtab_result EQUAL 0)
  message(FATAL_ERROR "The string-table compiler did not build for the build machine")
endif()
add_executable(OrvPylonWrapper3x::orvstrtab IMPORTED)
set_target_properties(OrvPylonWrapper3x::orvstrtab PROPERTIES IMPORTED_LOCATION ${ORV_HOST_ORVSTRTAB})

# The compiler's run-time libraries beside the programs and the DLLs, as an installation has them
# (cmake/OrvInstall.cmake installs them from ORV_WINDOWS_RUNTIME_DLLS).
set(ORV_WINDOWS_RUNTIME_DLLS)
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE runtime_path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(COPY ${runtime_path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  list(APPEND ORV_WINDOWS_RUNTIME_DLLS ${runtime_path})
endforeach()

# Wine: a prefix of the build's own (its registry is the tests' registry), whatever the caller's
# HOME; a persistent wineserver for it, started by the fixture wine_session (tests/support/winesession.sh).
set(ORV_WINEPREFIX ${CMAKE_BINARY_DIR}/wine/prefix)
set(ORV_WINE_HOME ${CMAKE_BINARY_DIR}/wine/home)
set(ORV_WINE_ENVIRONMENT "WINEPREFIX=${ORV_WINEPREFIX}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml="
    "HOME=${ORV_WINE_HOME}")
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${ORV_WINE_ENVIRONMENT} ${ORV_WINE})
