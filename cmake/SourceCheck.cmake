# Configure-time checks of the layout:
#  - every .cpp/.h below the source folders belongs to some target, so a file
#    that nobody listed fails the configure instead of being left out;
#  - nothing in platform/ includes a header of the programs built on it.
set(_tav_checked_dirs platform control quotation docedit vertex editor tests bench)
# The sanitizer build leaves the benchmarks out: their sources belong to no
# target there by design.
if(TAV_SANITIZE)
  list(REMOVE_ITEM _tav_checked_dirs bench)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

_tav_collect_targets(${PROJECT_SOURCE_DIR} _all_targets)
set(_listed "")
foreach(t ${_all_targets})
  get_target_property(_type ${t} TYPE)
  get_target_property(_dir ${t} SOURCE_DIR)
  set(_srcs "")
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(_srcs ${t} SOURCES)
  endif()
  get_target_property(_isrcs ${t} INTERFACE_SOURCES)
  foreach(s ${_srcs} ${_isrcs})
    if(s MATCHES "NOTFOUND$" OR s MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(_abs ${s} ABSOLUTE BASE_DIR ${_dir})
    list(APPEND _listed ${_abs})
  endforeach()
endforeach()

set(_stray "")
foreach(d ${_tav_checked_dirs})
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${d})
    continue()
  endif()
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${d}/*.cpp ${PROJECT_SOURCE_DIR}/${d}/*.h)
  foreach(f ${_files})
    list(FIND _listed ${f} _at)
    if(_at EQUAL -1)
      list(APPEND _stray ${f})
    endif()
  endforeach()
endforeach()
if(_stray)
  string(REPLACE ";" "\n  " _msg "${_stray}")
  message(FATAL_ERROR "Source files that belong to no target (list them in their folder's CMakeLists.txt):\n  ${_msg}")
endif()

file(GLOB_RECURSE _platform_files CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.h)
set(_bad "")
foreach(f ${_platform_files})
  file(STRINGS ${f} _inc REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](quotation|control|docedit|vertex|editor)/")
  if(_inc)
    list(APPEND _bad "${f}: ${_inc}")
  endif()
endforeach()
if(_bad)
  string(REPLACE ";" "\n  " _msg "${_bad}")
  message(FATAL_ERROR "platform/ must not include the programs' headers:\n  ${_msg}")
endif()
