# What `cmake --install` puts in place: the library with the SDK runtime in its private folder
# below it, the public headers, a CMake package and a pkg-config file, the string-table tool
# (libexec), orvcam and the Python package. The Windows build installs one folder for
# applications: bin, lib and include (below). Configured with the prefix /usr (the package
# build), GNUInstallDirs gives Debian's multiarch library folder lib/<triplet>.
include(GNUInstallDirs)

# Installed programs and modules find the library through an RPATH relative to their own
# folder, unless the library folder is one the loader searches anyway (the system's).
set(orv_system_library_dirs ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES} ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES})
set(ORV_NEEDS_RPATH ON)
if(CMAKE_INSTALL_FULL_LIBDIR IN_LIST orv_system_library_dirs)
  set(ORV_NEEDS_RPATH OFF)
endif()

# Install components, one Debian package each (OrvPackage.cmake): runtime (the libraries),
# development (headers, CMake package, pkg-config file, the unversioned link, orvstrtab), tool,
# python.
if(WIN32)
  # Windows: the folder bin holds what an application needs beside it or in its PATH, the DLL,
  # the SDK runtime beside it (where the library looks first), the compiler's run-time DLLs and
  # orvcam.exe; lib the import library and the CMake package, include the headers.
  install(TARGETS OrvPylonWrapper3x RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  # Loaded by the library, linked by no program: the DLL without its import library.
  install(FILES $<TARGET_FILE:OrvCameraSdk> ${ORV_WINDOWS_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT runtime)
else()
  install(TARGETS OrvPylonWrapper3x
          LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
  # The SDK runtime is the library's plugin, linked by no program: not in the loader's path.
  install(TARGETS OrvCameraSdk LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${ORV_SDK_RUNTIME_FOLDER} COMPONENT runtime)
endif()
# orvstrtab is a build tool run by orv_add_string_table, not a command for users: libexec.
set(ORV_LIBEXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/orvpylonwrapper3x)
if(TARGET orvstrtab)
  install(TARGETS orvstrtab RUNTIME DESTINATION ${ORV_LIBEXEC_DIR} COMPONENT development)
endif()
if(TARGET orvcam)
  if(ORV_NEEDS_RPATH)
    file(RELATIVE_PATH orv_bin_to_lib "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(orvcam PROPERTIES INSTALL_RPATH "\$ORIGIN/${orv_bin_to_lib}")
  endif()
  install(TARGETS orvcam RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
endif()
# The served camera links the SDK runtime itself: no library to find (the Windows build has none).
if(TARGET orvcam-serve)
  install(TARGETS orvcam-serve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/orvpylonwrapper3x DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT development)

set(ORV_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/OrvPylonWrapper3x)
file(RELATIVE_PATH ORV_CONFIG_TO_PREFIX "/prefix/${ORV_PACKAGE_DIR}" "/prefix")
# The library's files as the package names them: the DLL and its import library on Windows, the
# versioned shared object and its SONAME on Linux.
if(WIN32)
  set(ORV_CONFIG_LIBRARY_FILES "IMPORTED_LOCATION \"\${_orv_prefix}/${CMAKE_INSTALL_BINDIR}/OrvPylonWrapper3x_v140_x64.dll\"
    IMPORTED_IMPLIB \"\${_orv_prefix}/${CMAKE_INSTALL_LIBDIR}/libOrvPylonWrapper3x_v140_x64.dll.a\"")
  set(ORV_PC_LIBRARY_NAME OrvPylonWrapper3x_v140_x64)
else()
  set(ORV_CONFIG_LIBRARY_FILES "IMPORTED_LOCATION \"\${_orv_prefix}/${CMAKE_INSTALL_LIBDIR}/libOrvPylonWrapper3x.so.${PROJECT_VERSION}\"
    IMPORTED_SONAME \"libOrvPylonWrapper3x.so.${PROJECT_VERSION_MAJOR}\"")
  set(ORV_PC_LIBRARY_NAME OrvPylonWrapper3x)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/OrvPylonWrapper3xConfig.cmake.in
               ${PROJECT_BINARY_DIR}/package/OrvPylonWrapper3xConfig.cmake @ONLY)
include(CMakePackageConfigHelpers)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/OrvPylonWrapper3xConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/OrvPylonWrapper3xConfig.cmake
              ${PROJECT_BINARY_DIR}/package/OrvPylonWrapper3xConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/OrvStringTable.cmake
        DESTINATION ${ORV_PACKAGE_DIR} COMPONENT development)

file(RELATIVE_PATH ORV_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file(${CMAKE_CURRENT_LIST_DIR}/orvpylonwrapper3x.pc.in ${PROJECT_BINARY_DIR}/package/orvpylonwrapper3x.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/orvpylonwrapper3x.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)

# The Python package in the prefix's site folder, a component of its own.
if(TARGET orv_python_module)
  set(orv_python_package_dir ${ORV_PYTHON_INSTALL_DIR}/orvpylonwrapper3x)
  if(ORV_NEEDS_RPATH)
    file(RELATIVE_PATH orv_python_to_lib "/prefix/${orv_python_package_dir}" "/prefix/${CMAKE_INSTALL_LIBDIR}")
    set_target_properties(orv_python_module PROPERTIES INSTALL_RPATH "\$ORIGIN/${orv_python_to_lib}")
  endif()
  install(TARGETS orv_python_module LIBRARY DESTINATION ${orv_python_package_dir} COMPONENT python)
  list(TRANSFORM ORV_PYTHON_FILES PREPEND ${PROJECT_SOURCE_DIR}/python/orvpylonwrapper3x/ OUTPUT_VARIABLE orv_python_files)
  install(FILES ${orv_python_files} DESTINATION ${orv_python_package_dir} COMPONENT python)
endif()
