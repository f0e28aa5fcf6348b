# Debian packages of the install components (cpack --config build/<preset>/CPackConfig.cmake):
#   liborvpylonwrapper3x-3    the runtime: libOrvPylonWrapper3x.so.3 and its SDK runtime plugin
#   liborvpylonwrapper3x-dev  headers, CMake package, pkg-config file, orvstrtab
#   orvcam                    the command-line tool
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvpylonwrapper3x)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane <support@orvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Camera access for measurement applications")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL runtime development tool)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
# Dependencies on Debian's libraries from the binaries (dpkg-shlibdeps), between our packages
# from the component dependencies below; the runtime package registers its SONAME (shlibs,
# ldconfig trigger).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liborvpylonwrapper3x-${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liborvpylonwrapper3x-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME orvcam)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
include(CPack)
cpack_add_component(runtime DISPLAY_NAME "Runtime libraries")
cpack_add_component(development DISPLAY_NAME "Development files" DEPENDS runtime)
cpack_add_component(tool DISPLAY_NAME "orvcam" DEPENDS runtime)
