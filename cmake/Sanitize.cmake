# The sanitizer build (-DTAV_SANITIZE=ON) builds by default only the test
# programs that tests/CMakeLists.txt names for it and the fuzz targets
# (tests/fuzz/), with the libraries they link; the other targets stay
# buildable by name. It runs second in CI, after the ordinary build has built
# and run everything, and this keeps CI inside its time on a two-core machine.
if(TAV_SANITIZE)
  get_property(_tav_sanitized GLOBAL PROPERTY TAV_SANITIZED_TARGETS)
  _tav_collect_targets(${PROJECT_SOURCE_DIR} _tav_all)
  foreach(t ${_tav_all})
    get_target_property(_type ${t} TYPE)
    get_target_property(_dir ${t} SOURCE_DIR)
    if(_type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND NOT t IN_LIST _tav_sanitized AND NOT _dir STREQUAL "${PROJECT_SOURCE_DIR}/tests/fuzz")
      set_property(TARGET ${t} PROPERTY EXCLUDE_FROM_ALL TRUE)
    endif()
  endforeach()
endif()
