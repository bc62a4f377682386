# Precompiled headers for the larger targets: their sources read the same
# standard, Qt and GoogleTest headers one by one, which on a two-core machine
# is most of the build. Each target compiles its own header (the targets'
# flags and Qt modules differ); targets with few sources are left without,
# as compiling the header would cost them more than it saves. Included at the
# end of the top CMakeLists.txt, after cmake/SourceCheck.cmake, so that new
# targets are covered by themselves. -DTAV_PCH=OFF builds without, to check
# that every source includes what it uses.
option(TAV_PCH "Precompiled headers for the targets with many sources" ON)
set(TAV_PCH_MIN_SOURCES 6 CACHE STRING "Sources a target needs to get a precompiled header")

if(TAV_PCH)
  # ccache reuses results built with a precompiled header only when told that
  # the header's own time stamps and defines do not matter.
  if(CCACHE_PROGRAM)
    set(_tav_pch_launcher ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        ${CCACHE_PROGRAM})
  endif()
  _tav_collect_targets(${PROJECT_SOURCE_DIR} _tav_targets)
  foreach(t ${_tav_targets})
    get_target_property(_type ${t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(_srcs ${t} SOURCES)
    list(FILTER _srcs INCLUDE REGEX "\\.cpp$")
    list(LENGTH _srcs _count)
    if(_count LESS TAV_PCH_MIN_SOURCES)
      continue()
    endif()
    get_target_property(_libs ${t} LINK_LIBRARIES)
    if("GTest::gtest" IN_LIST _libs)
      set(_header ${PROJECT_SOURCE_DIR}/cmake/pch/test.h)
    else()
      set(_header ${PROJECT_SOURCE_DIR}/cmake/pch/qt.h)
    endif()
    if(_tav_pch_launcher)
      set_property(TARGET ${t} PROPERTY CXX_COMPILER_LAUNCHER ${_tav_pch_launcher})
    endif()
    target_precompile_headers(${t} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${_header}>")
  endforeach()
endif()
