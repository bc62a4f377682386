# moc reads every header that a header it runs on includes, to learn the
# macros defined there: for a header of ours that meant all of Qt's widget
# headers each time, nearly all of moc's time (about 0.85 s a header, a
# hundred headers a build tree). What it writes is the same without them
# (only the #include lines of the types' own headers are left out, and the
# header moc ran on includes those itself), so moc runs through
# cmake/moc-own-includes.sh, which gives it only the suite's own include
# folders, not those under /usr.
include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

#   tav_moc_own_includes(folder ...): the targets with AUTOMOC made in the
#   folders run moc through the wrapper.
function(tav_moc_own_includes)
  get_target_property(_tav_moc Qt6::moc IMPORTED_LOCATION)
  if(NOT _tav_moc)
    return()
  endif()
  set(TAV_MOC "${_tav_moc}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/moc-own-includes.sh ${CMAKE_BINARY_DIR}/tav_moc @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  foreach(dir ${ARGN})
    _tav_collect_targets(${PROJECT_SOURCE_DIR}/${dir} _tav_targets)
    foreach(t ${_tav_targets})
      get_target_property(_automoc ${t} AUTOMOC)
      if(_automoc)
        set_property(TARGET ${t} PROPERTY AUTOMOC_EXECUTABLE ${CMAKE_BINARY_DIR}/tav_moc)
      endif()
    endforeach()
  endforeach()
endfunction()
