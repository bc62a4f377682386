# Precompiled headers of the libraries. Qt's core headers and the standard
# library's usual ones were parsed again by every batch of every library; they
# are precompiled once, in tav_lib_pch, and each static library of the suite
# reuses that. The holder compiles with the libraries' own options (it is
# made where they are, before the top CMakeLists.txt sets the options back)
# and defines only what every library defines alike: the compiler refuses a
# precompiled header made with a macro its user does not define (every
# library links Qt6::Core, whose QT_NO_DEBUG is the one macro the headers
# read). Shared libraries and modules keep their own compile. -DTAV_PCH=OFF
# compiles without it (the test programs have their own, tests/CMakeLists.txt).
option(TAV_PCH "Precompile the headers the libraries and the test programs share" ON)

include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

#   tav_library_pch(folder ...): the static libraries made in the folders
#   reuse the holder's precompiled header.
function(tav_library_pch)
  if(NOT TAV_PCH)
    return()
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/tav_lib_pch.cpp "// The holder of the libraries' precompiled headers.\n")
  add_library(tav_lib_pch STATIC ${CMAKE_BINARY_DIR}/tav_lib_pch.cpp)
  get_target_property(_tav_qt_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  target_include_directories(tav_lib_pch SYSTEM PRIVATE ${_tav_qt_dirs})
  target_compile_definitions(tav_lib_pch PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
  target_precompile_headers(tav_lib_pch PRIVATE
    <QByteArray> <QFile> <QFileInfo> <QString> <QStringList> <QVariant>
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <span>
    <stdexcept> <string> <string_view> <utility> <vector>)
  foreach(dir ${ARGN})
    _tav_collect_targets(${PROJECT_SOURCE_DIR}/${dir} _tav_libs)
    foreach(t ${_tav_libs})
      get_target_property(_type ${t} TYPE)
      if(_type STREQUAL "STATIC_LIBRARY")
        target_precompile_headers(${t} REUSE_FROM tav_lib_pch)
      endif()
    endforeach()
  endforeach()
endfunction()
