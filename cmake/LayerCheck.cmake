# Configure-time check of a layer order: the folders of one part of the
# suite form a stack, and a folder may use only itself and the folders
# below it.
#
#   tav_layer_order(NAME <name> ROOT <dir> LAYERS <lowest> ... <highest>)
#
# ROOT is the part's folder (relative to the top source folder, or
# absolute). Each layer is a folder below ROOT, given by its path from ROOT:
#  - "." is ROOT's own files (and the targets its own CMakeLists.txt defines);
#  - a layer may lie inside another ("control/common" and "control"): a file
#    belongs to the layer with the longest path that holds it;
#  - "a|b" are two layers side by side: each may use the layers before them,
#    neither may use the other.
# Layers named here that do not exist yet are skipped. The configure fails
#  - when a .cpp or .h of a layer includes a file of a later layer. Every
#    #include is first resolved to a file as the compiler finds it: a quoted
#    name next to the including file first, then from the top source folder
#    (the one include folder of the suite's targets); so "../view/X.h" counts
#    as much as "control/view/X.h". Names that resolve to no file of the
#    source tree (system, Qt and generated headers) are not layered;
#  - when a target defined in a layer's folder links a target defined in the
#    folder of a later layer.
# Call it after every target of the part has been defined.

# The folders of the layers of the current order, and the rank of each, in
# _lay_dirs / _lay_rank_<dir>; set by tav_layer_order.

# The layer (its path from ROOT, "." for ROOT's own) of an absolute path, or
# "" when no layer of the order holds it. Layers are folders, so every file
# of a folder lies in the folder's layer: it is worked out once per folder
# and kept (in _lay_at_<folder>) for the rest of the order; looking at every
# layer for every file and include took half of the configure's time.
function(_tav_layer_of path out)
  if(IS_DIRECTORY "${path}")
    set(_dir "${path}")
  else()
    get_filename_component(_dir "${path}" DIRECTORY)
  endif()
  if(NOT DEFINED "_lay_at_${_dir}")
    _tav_layer_of_folder("${_dir}" _layer)
    set("_lay_at_${_dir}" "${_layer}")
    set("_lay_at_${_dir}" "${_layer}" PARENT_SCOPE)
  endif()
  set(${out} "${_lay_at_${_dir}}" PARENT_SCOPE)
endfunction()

function(_tav_layer_of_folder path out)
  file(RELATIVE_PATH _r "${_lay_root}" "${path}")
  set(_best "")
  set(_best_len -1)
  if(_r MATCHES "^\\.\\.(/|$)" OR IS_ABSOLUTE "${_r}")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  foreach(d ${_lay_dirs})
    if(d STREQUAL ".")
      set(_len 0)
    elseif(_r STREQUAL d OR _r MATCHES "^${_lay_re_${d}}/")
      string(LENGTH "${d}" _len)
    else()
      continue()
    endif()
    if(_len GREATER _best_len)
      set(_best "${d}")
      set(_best_len ${_len})
    endif()
  endforeach()
  set(${out} "${_best}" PARENT_SCOPE)
endfunction()

# The files of the source tree that a source file includes, as absolute
# paths; read once per configure and kept for every order that looks at it.
function(_tav_included_files file out)
  string(MD5 _key "${file}")
  get_property(_known GLOBAL PROPERTY _tav_incs_${_key} SET)
  if(_known)
    get_property(_incs GLOBAL PROPERTY _tav_incs_${_key})
    set(${out} "${_incs}" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(_dir "${file}" DIRECTORY)
  file(STRINGS "${file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  set(_incs "")
  foreach(line ${_lines})
    string(REGEX MATCH "include[ \t]*([\"<])([^\">]+)[\">]" _m "${line}")
    set(_name "${CMAKE_MATCH_2}")
    set(_found "")
    if(CMAKE_MATCH_1 STREQUAL "\"" AND EXISTS "${_dir}/${_name}")
      set(_found "${_dir}/${_name}")
    elseif(EXISTS "${PROJECT_SOURCE_DIR}/${_name}")
      set(_found "${PROJECT_SOURCE_DIR}/${_name}")
    endif()
    if(_found)
      cmake_path(NORMAL_PATH _found)
      string(STRIP "${line}" line)
      # "<resolved path>|<line>": the line as written goes into the message.
      list(APPEND _incs "${_found}|${line}")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _tav_incs_${_key} "${_incs}")
  set(${out} "${_incs}" PARENT_SCOPE)
endfunction()

function(tav_layer_order)
  cmake_parse_arguments(L "" "NAME;ROOT" "LAYERS" ${ARGN})
  if(NOT L_NAME OR NOT L_ROOT OR NOT L_LAYERS)
    message(FATAL_ERROR "tav_layer_order: NAME, ROOT and LAYERS are required")
  endif()
  get_filename_component(_lay_root "${L_ROOT}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
  cmake_path(NORMAL_PATH _lay_root)
  string(REGEX REPLACE "/$" "" _lay_root "${_lay_root}")

  # The layers that exist, with their ranks.
  set(_lay_dirs "")
  set(_order "")
  set(_rank 0)
  foreach(step ${L_LAYERS})
    string(REPLACE "|" ";" _side "${step}")
    set(_here "")
    foreach(d ${_side})
      if(IS_DIRECTORY "${_lay_root}/${d}")
        list(APPEND _lay_dirs "${d}")
        list(APPEND _here "${d}")
        set(_lay_rank_${d} ${_rank})
        string(REGEX REPLACE "([.+*?^$()\\[\\]|])" "\\\\\\1" _lay_re_${d} "${d}")
      endif()
    endforeach()
    if(_here)
      string(REPLACE ";" "|" _here "${_here}")
      list(APPEND _order "${_here}")
      math(EXPR _rank "${_rank} + 1")
    endif()
  endforeach()
  string(REPLACE ";" " -> " _order "${_order}")
  list(LENGTH _lay_dirs _n)
  if(_n LESS 2)
    return()
  endif()

  set(_bad "")
  # Includes.
  # The layers' folders only: ROOT may be the top folder, which holds the
  # build folders too.
  set(_globs "")
  foreach(d ${_lay_dirs})
    if(d STREQUAL ".")
      list(APPEND _globs "${_lay_root}/*.cpp" "${_lay_root}/*.h")
    else()
      list(APPEND _globs "${_lay_root}/${d}/*.cpp" "${_lay_root}/${d}/*.h")
    endif()
  endforeach()
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${_globs})
  list(REMOVE_DUPLICATES _files)
  foreach(f ${_files})
    _tav_layer_of("${f}" _from)
    if(_from STREQUAL "")
      continue()
    endif()
    _tav_included_files("${f}" _incs)
    foreach(inc ${_incs})
      string(FIND "${inc}" "|" _bar)
      string(SUBSTRING "${inc}" 0 ${_bar} _path)
      math(EXPR _bar "${_bar} + 1")
      string(SUBSTRING "${inc}" ${_bar} -1 _line)
      _tav_layer_of("${_path}" _to)
      if(_to STREQUAL "" OR _to STREQUAL _from)
        continue()
      endif()
      if(_lay_rank_${_to} GREATER _lay_rank_${_from})
        set(_what "a later layer")
      elseif(_lay_rank_${_to} EQUAL _lay_rank_${_from})
        set(_what "the layer beside it")
      else()
        continue()
      endif()
      file(RELATIVE_PATH _f "${PROJECT_SOURCE_DIR}" "${f}")
      file(RELATIVE_PATH _p "${PROJECT_SOURCE_DIR}" "${_path}")
      set(_msg "${_f} (layer ${_from}) includes ${_what}: ${_line}")
      if(NOT _line MATCHES "[\"<]${_p}[\">]")
        string(APPEND _msg " (${_p})")
      endif()
      list(APPEND _bad "${_msg}")
    endforeach()
  endforeach()

  # Links: the targets defined in the folders below ROOT, by layer.
  set(_targets "")
  set(_dirs "${PROJECT_SOURCE_DIR}")
  while(_dirs)
    list(POP_FRONT _dirs _d)
    get_property(_t DIRECTORY "${_d}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(_sub DIRECTORY "${_d}" PROPERTY SUBDIRECTORIES)
    foreach(t ${_t})
      get_target_property(_src ${t} SOURCE_DIR)
      _tav_layer_of("${_src}" _layer)
      if(NOT _layer STREQUAL "")
        list(APPEND _targets ${t})
        set(_layer_of_${t} "${_layer}")
      endif()
    endforeach()
    list(APPEND _dirs ${_sub})
  endwhile()
  foreach(t ${_targets})
    set(_from "${_layer_of_${t}}")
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
      if(NOT DEFINED _layer_of_${l})
        continue()
      endif()
      set(_to "${_layer_of_${l}}")
      if(_lay_rank_${_to} GREATER _lay_rank_${_from})
        list(APPEND _bad "target ${t} (layer ${_from}) links ${l} of the later layer ${_to}")
      elseif(_lay_rank_${_to} EQUAL _lay_rank_${_from} AND NOT _to STREQUAL _from)
        list(APPEND _bad "target ${t} (layer ${_from}) links ${l} of the layer beside it, ${_to}")
      endif()
    endforeach()
  endforeach()

  if(_bad)
    list(REMOVE_DUPLICATES _bad)
    string(REPLACE ";" "\n  " _msg "${_bad}")
    message(FATAL_ERROR "Layer order of ${L_NAME} (${_order}) broken; a layer may use only itself and "
                        "the layers before it:\n  ${_msg}")
  endif()
endfunction()
