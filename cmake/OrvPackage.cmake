# Debian packages of the install components, built from a tree configured for the prefix /usr
# (the preset "package", which gives the multiarch library folder):
#   cmake --preset package && cmake --build --preset package && cpack --preset package
#   liborvpylonwrapper3x3     the runtime: libOrvPylonWrapper3x.so.3 and its SDK runtime plugin
#   liborvpylonwrapper3x-dev  headers, CMake package, pkg-config file, orvstrtab
#   orvcam                    the command-line tool
#   python3-orvpylonwrapper3x the Python module
set(ORV_DEBIAN_RELEASE 1)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvpylonwrapper3x)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane <support@orvane.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A Debian revision: the packaging's own changes are counted apart from the library's version.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORV_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SOURCE orvpylonwrapper3x)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies on Debian's libraries from the binaries (dpkg-shlibdeps), between our packages
# from the component dependencies below; the runtime package registers its SONAME (shlibs)
# and activates the loader cache's trigger.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(orv_debian ${CMAKE_CURRENT_LIST_DIR}/debian)
# Named after the SONAME libOrvPylonWrapper3x.so.3, as Debian names library packages.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liborvpylonwrapper3x${PROJECT_VERSION_MAJOR})
# Multi-Arch: same (every file is below the architecture's own folder or the same for all) and
# the ldconfig trigger, through the post-build step.
set(CPACK_ORV_LIBRARY_PACKAGES ${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${orv_debian}/triggers)
set(CPACK_POST_BUILD_SCRIPTS ${orv_debian}/librarypackages.cmake)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "Camera access for measurement applications - runtime
The library OrvPylonWrapper3x detects industrial GigE Vision cameras, and
emulated GigE and IEEE 1394 cameras, by their user-defined names, opens them,
reads and writes their features through typed parameter objects and delivers
grabbed images to a callback.
This package holds the shared library and the SDK runtime it loads.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liborvpylonwrapper3x-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Camera access for measurement applications - development files
The library OrvPylonWrapper3x detects industrial GigE Vision cameras (and
emulated GigE and IEEE 1394 cameras), configures them and delivers their
images to a callback.
This package holds the C++ headers, the CMake package, the pkg-config file
and the string-table generator orvstrtab for applications' own messages.")
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME orvcam)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "Command-line tool for industrial cameras
orvcam lists the cameras present, shows and changes their features, saves
and loads their settings, grabs images to PNG, PGM or raw files and measures
the frame rate, through the library OrvPylonWrapper3x.")
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-orvpylonwrapper3x)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "Camera access for measurement applications - Python 3 module
The module orvpylonwrapper3x gives Python the library OrvPylonWrapper3x:
detect, configure and open industrial cameras and receive their images
as NumPy arrays, through a callback or an iterator.")

set(CPACK_COMPONENTS_ALL runtime development tool)
if(TARGET orv_python_module)
  list(APPEND CPACK_COMPONENTS_ALL python)
  # The extension is built for one Python version (its ABI) and imports NumPy at run time.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  math(EXPR orv_python_next_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${orv_python_next_minor}), python3-numpy")
  # Byte code made at install and removed before removal (py3compile, py3clean of python3-minimal).
  set(ORV_PYTHON_PACKAGE_PATH ${CPACK_PACKAGING_INSTALL_PREFIX}/${ORV_PYTHON_INSTALL_DIR}/orvpylonwrapper3x)
  foreach(script postinst prerm)
    configure_file(${orv_debian}/python/${script}.in ${PROJECT_BINARY_DIR}/package/python/${script} @ONLY)
    list(APPEND CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/package/python/${script})
  endforeach()
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

# Every package's copyright file and changelog in /usr/share/doc/<package>, and the lintian
# tags that do not apply to us. Only for the packages (component installs): a plain
# `cmake --install` leaves them out.
set(orv_changelog_version "${PROJECT_VERSION}-${ORV_DEBIAN_RELEASE}")
file(STRINGS ${orv_debian}/changelog orv_changelog_head LIMIT_COUNT 1)
if(NOT orv_changelog_head MATCHES "^orvpylonwrapper3x \\(${orv_changelog_version}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog needs an entry for ${orv_changelog_version} at the top")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${orv_debian}/changelog)
set(orv_changelog_gz ${PROJECT_BINARY_DIR}/package/changelog.Debian.gz)
execute_process(COMMAND gzip -9n -c ${orv_debian}/changelog OUTPUT_FILE ${orv_changelog_gz} COMMAND_ERROR_IS_FATAL ANY)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  install(FILES ${orv_debian}/copyright ${orv_changelog_gz}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  install(FILES ${orv_debian}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME ${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
cpack_add_component(runtime DISPLAY_NAME "Runtime libraries")
cpack_add_component(development DISPLAY_NAME "Development files" DEPENDS runtime)
cpack_add_component(tool DISPLAY_NAME "orvcam" DEPENDS runtime)
cpack_add_component(python DISPLAY_NAME "Python module" DEPENDS runtime)
