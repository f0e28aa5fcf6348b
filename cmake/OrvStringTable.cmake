# orv_add_string_table(<target> <table file> [NAMESPACE <namespace>])
#
# Compiles a string table (lines "<id>[=<name>] <language> <text>", UTF-8, escapes \n \t \\
# and \"; see buildtools/stringtable/orvstrtab.cpp) into <target> as blocks of 16 counted
# UTF-16 strings, one block per language: on Windows as the module's STRINGTABLE resources,
# elsewhere reachable through the symbol orv_string_table_v1 that the module exports; and gives
# <target> the header of the table's named ids (see orv_add_string_table_names).
function(orv_add_string_table target table)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "NAMESPACE" "")
  _orv_string_table_paths("${target}" "${table}")
  if(WIN32)
    string(REGEX REPLACE "[.]cpp$" ".rc" script "${source}")
    add_custom_command(
      OUTPUT "${script}"
      COMMAND ${generator} --rc "${table_path}" "${script}"
      DEPENDS ${generator} "${table_path}"
      COMMENT "Compiling string table ${table_name} for ${target}"
      VERBATIM)
    target_sources(${target} PRIVATE "${script}")
    orv_add_string_table_names(${target} "${table}" NAMESPACE "${arg_NAMESPACE}")
    return()
  endif()
  add_custom_command(
    OUTPUT "${source}"
    COMMAND ${generator} "${table_path}" "${source}"
    DEPENDS ${generator} "${table_path}"
    COMMENT "Compiling string table ${table_name} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=orv_string_table_v1")
  endif()
  orv_add_string_table_names(${target} "${table}" NAMESPACE "${arg_NAMESPACE}")
endfunction()

# orv_add_string_table_names(<target> <table file> [NAMESPACE <namespace>])
#
# Only the header of the table's named ids, for code that is linked into a module carrying
# the table: "<table name>stringids.h" (orvpylonwrapper3x.strings gives
# orvpylonwrapper3xstringids.h) on the target's include path, with one constant
# `inline constexpr std::uint32_t <name> = <id>;` per named id, in the namespace if one is given.
function(orv_add_string_table_names target table)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "NAMESPACE" "")
  _orv_string_table_paths("${target}" "${table}")
  set(names_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_stringids")
  set(header "${names_dir}/${table_name}stringids.h")
  file(MAKE_DIRECTORY "${names_dir}")
  set(namespace_option)
  if(arg_NAMESPACE)
    set(namespace_option --namespace "${arg_NAMESPACE}")
  endif()
  add_custom_command(
    OUTPUT "${header}"
    COMMAND ${generator} --names ${namespace_option} "${table_path}" "${header}"
    DEPENDS ${generator} "${table_path}"
    COMMENT "Naming the string ids of ${table_name} for ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PRIVATE "${names_dir}")
endfunction()

# Sets table_path, table_name, source and generator in the caller's scope.
macro(_orv_string_table_paths target table)
  get_filename_component(table_path "${table}" ABSOLUTE)
  get_filename_component(table_name "${table}" NAME_WE)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_${table_name}_stringtable.cpp")
  if(TARGET OrvPylonWrapper3x::orvstrtab)
    set(generator OrvPylonWrapper3x::orvstrtab)
  else()
    set(generator orvstrtab)
  endif()
endmacro()
