# Layers enforced by the build: a layer's target offers as include root only a folder that
# holds its own source folders (as links into the tree), so a header of a layer the target
# does not link, or of a layer above it, is simply not found. Headers keep their paths below
# the source roots ("platform/environment.h", "runtime/device.h").

# The layers' include roots below the build tree; OrvCompileOptions maps __FILE__ below each.
set(ORV_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")
set(ORV_LAYERS platform common wrapper sdkinterface sdkclient sdkruntime sdkserver)

# orv_layer_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <layer> <source folder>...)
# Links each source folder into the layer's root under its own name and adds that root.
function(orv_layer_include_root target scope layer)
  if(NOT layer IN_LIST ORV_LAYERS)
    message(FATAL_ERROR "orv_layer_include_root: unknown layer '${layer}' (known: ${ORV_LAYERS})")
  endif()
  set(root "${ORV_LAYER_ROOT}/${layer}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder IN LISTS ARGN)
    get_filename_component(name "${folder}" NAME)
    file(CREATE_LINK "${folder}" "${root}/${name}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
