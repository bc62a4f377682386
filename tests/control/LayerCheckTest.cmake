# The layer-order check (cmake/LayerCheck.cmake) on scratch projects laid
# out like the drawing control and like the quotation program: the clean
# layout configures; a stray include or a stray link against the order fails
# the configure with a message naming the file and include, or the targets.
#
#   cmake -DLAYER_CHECK=<LayerCheck.cmake> -DSCRATCH=<folder> -DGENERATOR=<g> -P LayerCheckTest.cmake

foreach(v LAYER_CHECK SCRATCH GENERATOR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "LayerCheckTest: ${v} not given")
  endif()
endforeach()

set(_failures 0)

# A scratch project: ROOT/<layer>/ with one library per layer, each linking
# the one before; extra files and lines come from the case.
function(write_project dir root layers)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/cmake")
  configure_file("${LAYER_CHECK}" "${dir}/cmake/LayerCheck.cmake" COPYONLY)
  string(REPLACE ";" " " _layers_text "${layers}")
  set(_top "cmake_minimum_required(VERSION 3.20)\nproject(LayerScratch LANGUAGES CXX)\n")
  set(_prev "")
  foreach(layer ${layers})
    string(APPEND _top "add_subdirectory(${root}/${layer})\n")
    file(MAKE_DIRECTORY "${dir}/${root}/${layer}")
    file(WRITE "${dir}/${root}/${layer}/${layer}.h" "#pragma once\nint ${layer}_value();\n")
    set(_inc "#include \"${root}/${layer}/${layer}.h\"\n")
    if(_prev)
      string(APPEND _inc "#include \"${root}/${_prev}/${_prev}.h\"\n")
    endif()
    file(WRITE "${dir}/${root}/${layer}/${layer}.cpp" "${_inc}int ${layer}_value() { return 1; }\n")
    set(_cm "add_library(lib_${layer} STATIC ${layer}.cpp ${layer}.h)\n"
            "target_include_directories(lib_${layer} PUBLIC \${PROJECT_SOURCE_DIR})\n")
    if(_prev)
      list(APPEND _cm "target_link_libraries(lib_${layer} PUBLIC lib_${_prev})\n")
    endif()
    file(WRITE "${dir}/${root}/${layer}/CMakeLists.txt" ${_cm})
    set(_prev ${layer})
  endforeach()
  string(APPEND _top "include(cmake/LayerCheck.cmake)\n"
                     "tav_layer_order(NAME scratch ROOT ${root} LAYERS ${_layers_text} notyet)\n")
  file(WRITE "${dir}/CMakeLists.txt" "${_top}")
endfunction()

# The build folder lies beside the project and stays from case to case of
# one layout, so that the compiler is looked at once per layout, not once per
# case: that look took most of the test's time.
function(configure_case name dir expect_ok expect_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${dir}" -B "${dir}-build" -G "${GENERATOR}"
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  string(REGEX REPLACE "[ \t\r\n]+" " " _all "${_out} ${_err}")
  set(_ok TRUE)
  if(expect_ok AND NOT _rc EQUAL 0)
    set(_ok FALSE)
  elseif(NOT expect_ok AND _rc EQUAL 0)
    set(_ok FALSE)
  endif()
  if(expect_text)
    string(FIND "${_all}" "${expect_text}" _at)
    if(_at EQUAL -1)
      set(_ok FALSE)
    endif()
  endif()
  if(_ok)
    message(STATUS "ok: ${name}")
  else()
    message(SEND_ERROR "FAILED: ${name} (exit ${_rc}); expected '${expect_text}' in:\n${_out}\n${_err}")
  endif()
endfunction()

set(_orders
  "control|common,cad,store,commands,construct,render,instance"
  "quotation|clientbook,jobs,documents,officialforms,cashbook")
foreach(order ${_orders})
  string(REPLACE "|" ";" _parts "${order}")
  string(REPLACE "," ";" _parts "${_parts}")
  list(GET _parts 0 root)
  list(SUBLIST _parts 1 -1 layers)
  list(GET layers 1 low)
  list(GET layers 3 high)
  set(dir "${SCRATCH}/${root}")
  file(REMOVE_RECURSE "${dir}-build")

  write_project("${dir}" ${root} "${layers}")
  configure_case("${root}: the layers in order configure" "${dir}" TRUE "")

  # A lower layer's header includes a higher layer's header.
  write_project("${dir}" ${root} "${layers}")
  file(APPEND "${dir}/${root}/${low}/${low}.h" "#include \"${root}/${high}/${high}.h\"\n")
  configure_case("${root}: a stray include fails the configure" "${dir}" FALSE
                 "${root}/${low}/${low}.h (layer ${low}) includes a later layer: #include \"${root}/${high}/${high}.h\"")

  # A lower layer's library links a higher layer's library.
  write_project("${dir}" ${root} "${layers}")
  file(APPEND "${dir}/${root}/${low}/CMakeLists.txt" "target_link_libraries(lib_${low} PUBLIC lib_${high})\n")
  configure_case("${root}: a stray link fails the configure" "${dir}" FALSE
                 "target lib_${low} (layer ${low}) links lib_${high} of the later layer ${high}")
endforeach()
