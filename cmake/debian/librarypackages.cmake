# CPack post-build step for the library packages listed in CPACK_ORV_LIBRARY_PACKAGES, for what
# CPack 3.25 cannot express: the field "Multi-Arch: same", and the loader cache updated by the
# ldconfig trigger (CONTROL_EXTRA) alone, without the postinst and postrm that CPack writes to
# call ldconfig. Each such package is unpacked and built again with dpkg-deb.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND dpkg-deb --field ${deb} Package OUTPUT_VARIABLE package
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT package IN_LIST CPACK_ORV_LIBRARY_PACKAGES)
    continue()
  endif()
  get_filename_component(folder ${deb} DIRECTORY)
  set(tree ${folder}/library-package-${package})
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${tree}/DEBIAN/control control)
  string(STRIP "${control}" control)
  file(WRITE ${tree}/DEBIAN/control "${control}\nMulti-Arch: same\n")
  file(REMOVE ${tree}/DEBIAN/postinst ${tree}/DEBIAN/postrm)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${deb} OUTPUT_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
