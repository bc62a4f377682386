# Configure-time check of a layer order: the folders of one part of the
# suite form a stack, and a folder may use only itself and the folders
# below it.
#
#   tav_layer_order(NAME <name> ROOT <dir> LAYERS <lowest> ... <highest>)
#
# ROOT is the part's folder (relative to the top source folder, or
# absolute); each layer is a folder directly below it. Layers named here
# that do not exist yet are skipped. The configure fails
#  - when a .cpp or .h of a layer includes (by its path from the top source
#    folder, "<root>/<layer>/...") a header of a later layer;
#  - when a target defined in a layer's folder links a target defined in the
#    folder of a later layer.
# Call it after every target of the part has been defined.

function(tav_layer_order)
  cmake_parse_arguments(L "" "NAME;ROOT" "LAYERS" ${ARGN})
  if(NOT L_NAME OR NOT L_ROOT OR NOT L_LAYERS)
    message(FATAL_ERROR "tav_layer_order: NAME, ROOT and LAYERS are required")
  endif()
  get_filename_component(_root "${L_ROOT}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
  file(RELATIVE_PATH _rel "${PROJECT_SOURCE_DIR}" "${_root}")

  # The layers that exist, in order.
  set(_layers "")
  foreach(layer ${L_LAYERS})
    if(IS_DIRECTORY "${_root}/${layer}")
      list(APPEND _layers ${layer})
    endif()
  endforeach()
  string(REPLACE ";" " -> " _order "${_layers}")
  list(LENGTH _layers _n)
  if(_n LESS 2)
    return()
  endif()
  math(EXPR _last "${_n} - 1")

  # The targets defined in each layer's folder (and its subfolders).
  foreach(i RANGE ${_last})
    list(GET _layers ${i} layer)
    set(_targets_${i} "")
    set(_dirs "${_root}/${layer}")
    while(_dirs)
      list(POP_FRONT _dirs _d)
      get_property(_known DIRECTORY "${_d}" PROPERTY BUILDSYSTEM_TARGETS SET)
      if(NOT _known)
        continue()
      endif()
      get_property(_t DIRECTORY "${_d}" PROPERTY BUILDSYSTEM_TARGETS)
      get_property(_sub DIRECTORY "${_d}" PROPERTY SUBDIRECTORIES)
      list(APPEND _targets_${i} ${_t})
      list(APPEND _dirs ${_sub})
    endwhile()
  endforeach()

  set(_bad "")
  foreach(i RANGE ${_last})
    list(GET _layers ${i} layer)
    math(EXPR _next "${i} + 1")
    if(_next GREATER _last)
      break()
    endif()
    # Later layers, as include prefixes and as targets.
    set(_later_re "")
    set(_later_targets "")
    foreach(j RANGE ${_next} ${_last})
      list(GET _layers ${j} later)
      list(APPEND _later_re "${later}")
      foreach(t ${_targets_${j}})
        list(APPEND _later_targets ${t})
        set(_layer_of_${t} ${later})
      endforeach()
    endforeach()
    string(REPLACE ";" "|" _later_re "${_later_re}")
    string(REGEX REPLACE "([.+*?^$()\\[\\]])" "\\\\\\1" _rel_re "${_rel}")
    set(_inc_re "^[ \t]*#[ \t]*include[ \t]*[\"<]${_rel_re}/(${_later_re})/")

    file(GLOB_RECURSE _files CONFIGURE_DEPENDS "${_root}/${layer}/*.cpp" "${_root}/${layer}/*.h")
    foreach(f ${_files})
      file(STRINGS "${f}" _incs REGEX "${_inc_re}")
      foreach(inc ${_incs})
        string(STRIP "${inc}" inc)
        file(RELATIVE_PATH _f "${PROJECT_SOURCE_DIR}" "${f}")
        list(APPEND _bad "${_f} (layer ${layer}) includes a later layer: ${inc}")
      endforeach()
    endforeach()

    foreach(t ${_targets_${i}})
      get_target_property(_type ${t} TYPE)
      set(_links "")
      if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_l ${t} LINK_LIBRARIES)
        if(_l)
          list(APPEND _links ${_l})
        endif()
      endif()
      get_target_property(_il ${t} INTERFACE_LINK_LIBRARIES)
      if(_il)
        list(APPEND _links ${_il})
      endif()
      foreach(l ${_links})
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
        if(l IN_LIST _later_targets)
          list(APPEND _bad "target ${t} (layer ${layer}) links ${l} of the later layer ${_layer_of_${l}}")
        endif()
      endforeach()
    endforeach()
  endforeach()

  if(_bad)
    list(REMOVE_DUPLICATES _bad)
    string(REPLACE ";" "\n  " _msg "${_bad}")
    message(FATAL_ERROR "Layer order of ${L_NAME} (${_order}) broken; a layer may use only itself and "
                        "the layers before it:\n  ${_msg}")
  endif()
endfunction()
