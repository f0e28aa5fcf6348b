# orv_add_string_table(<target> <table file>)
#
# Compiles a string table (lines "<id> <language> <text>", UTF-8, escapes \n \t \\ and \")
# into <target> as blocks of 16 counted UTF-16 strings, one block per language, reachable
# through the symbol orv_string_table_v1 that the module exports.
function(orv_add_string_table target table)
  get_filename_component(table_path "${table}" ABSOLUTE)
  get_filename_component(table_name "${table}" NAME_WE)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_${table_name}_stringtable.cpp")
  if(TARGET OrvPylonWrapper3x::orvstrtab)
    set(generator OrvPylonWrapper3x::orvstrtab)
  else()
    set(generator orvstrtab)
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${generator} "${table_path}" "${output}"
    DEPENDS ${generator} "${table_path}"
    COMMENT "Compiling string table ${table_name} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=orv_string_table_v1")
  endif()
endfunction()
