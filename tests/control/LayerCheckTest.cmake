# The layer-order check (cmake/LayerCheck.cmake) on scratch projects laid
# out like the drawing control and like the quotation program: the clean
# layout configures; a stray include or a stray link against the order fails
# the configure with a message naming the file and include, or the targets.
# Then the suite's own orders (cmake/LayerOrders.cmake) on a scratch tree
# with one library in every folder they name: includes that keep to them
# configure, relative ones too; each kind of stray include fails.
#
#   cmake -DLAYER_CHECK=<LayerCheck.cmake> -DLAYER_ORDERS=<LayerOrders.cmake> -DSCRATCH=<folder>
#         -DGENERATOR=<g> -P LayerCheckTest.cmake

foreach(v LAYER_CHECK LAYER_ORDERS SCRATCH GENERATOR)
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

# The suite's orders. Every folder they name gets <id>.h and <id>.cpp (the
# id is the folder's path with "_" for "/") and a library; a parent folder
# adds its children.
include("${LAYER_ORDERS}")
set(_suite_folders "")
foreach(o ${TAV_LAYER_ORDERS})
  foreach(step ${TAV_LAYERS_${o}})
    string(REPLACE "|" ";" _side "${step}")
    foreach(layer ${_side})
      if(layer STREQUAL ".")
        set(_f "${TAV_LAYER_ROOT_${o}}")
      elseif(TAV_LAYER_ROOT_${o} STREQUAL ".")
        set(_f "${layer}")
      else()
        set(_f "${TAV_LAYER_ROOT_${o}}/${layer}")
      endif()
      # Every folder between the top and this one.
      while(NOT _f STREQUAL "" AND NOT _f STREQUAL ".")
        list(APPEND _suite_folders "${_f}")
        get_filename_component(_f "${_f}" DIRECTORY)
      endwhile()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _suite_folders)
list(SORT _suite_folders)

function(suite_id folder out)
  string(REPLACE "/" "_" _id "${folder}")
  set(${out} "${_id}" PARENT_SCOPE)
endfunction()

# The clean tree, with includes that keep to the orders: a relative include
# of a lower control layer, the vertex library on the control's shared
# files, the quotation program's top on a subsystem, the text editor on
# print.
function(write_suite dir)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/cmake")
  configure_file("${LAYER_CHECK}" "${dir}/cmake/LayerCheck.cmake" COPYONLY)
  configure_file("${LAYER_ORDERS}" "${dir}/cmake/LayerOrders.cmake" COPYONLY)
  set(_cm_ "cmake_minimum_required(VERSION 3.20)\nproject(LayerSuite LANGUAGES CXX)\n")
  foreach(f ${_suite_folders})
    suite_id("${f}" id)
    set(_cm_${id} "add_library(lib_${id} STATIC ${id}.cpp ${id}.h)\n")
  endforeach()
  foreach(f ${_suite_folders})
    suite_id("${f}" id)
    get_filename_component(_parent "${f}" DIRECTORY)
    get_filename_component(_name "${f}" NAME)
    suite_id("${_parent}" pid)
    string(APPEND _cm_${pid} "add_subdirectory(${_name})\n")
    file(WRITE "${dir}/${f}/${id}.h" "#pragma once\nint ${id}_value();\n")
    file(WRITE "${dir}/${f}/${id}.cpp" "#include \"${f}/${id}.h\"\nint ${id}_value() { return 1; }\n")
  endforeach()
  file(APPEND "${dir}/control/view/control_view.cpp" "#include \"../common/control_common.h\"\n")
  file(APPEND "${dir}/vertex/vertex.cpp" "#include \"control/common/control_common.h\"\n")
  file(APPEND "${dir}/quotation/quotation.cpp" "#include \"quotation/cashbook/quotation_cashbook.h\"\n")
  file(APPEND "${dir}/platform/texteditor/platform_texteditor.cpp" "#include <platform/print/platform_print.h>\n")
  string(APPEND _cm_ "include(cmake/LayerCheck.cmake)\ninclude(cmake/LayerOrders.cmake)\ntav_check_layer_orders()\n")
  file(WRITE "${dir}/CMakeLists.txt" "${_cm_}")
  foreach(f ${_suite_folders})
    suite_id("${f}" id)
    file(WRITE "${dir}/${f}/CMakeLists.txt" "${_cm_${id}}")
  endforeach()
endfunction()

set(dir "${SCRATCH}/suite")
file(REMOVE_RECURSE "${dir}-build")
write_suite("${dir}")
configure_case("suite: the tree in its orders configures" "${dir}" TRUE "")

# Each case: the file that gets the include, the include, and the message.
set(_suite_cases
  "a relative include of a higher control layer|control/store/control_store.h|#include \"../view/control_view.h\"|control/store/control_store.h (layer store) includes a later layer: #include \"../view/control_view.h\" (control/view/control_view.h)"
  "platform/dao including platform/forms|platform/dao/platform_dao.cpp|#include \"platform/forms/platform_forms.h\"|platform/dao/platform_dao.cpp (layer dao) includes a later layer: #include \"platform/forms/platform_forms.h\""
  "control/ including quotation/|control/view/control_view.cpp|#include \"quotation/jobs/quotation_jobs.h\"|control/view/control_view.cpp (layer control) includes a later layer: #include \"quotation/jobs/quotation_jobs.h\""
  "quotation/db including a subsystem folder|quotation/db/quotation_db.cpp|#include \"quotation/clientbook/quotation_clientbook.h\"|quotation/db/quotation_db.cpp (layer db) includes a later layer: #include \"quotation/clientbook/quotation_clientbook.h\""
  "quotation/db including the top folder|quotation/db/quotation_db.h|#include \"../quotation.h\"|quotation/db/quotation_db.h (layer db) includes a later layer: #include \"../quotation.h\" (quotation/quotation.h)"
  "control/common including vertex/|control/common/control_common.cpp|#include <vertex/vertex.h>|control/common/control_common.cpp (layer control/common) includes a later layer: #include <vertex/vertex.h>"
  "platform/forms including the text editor|platform/forms/platform_forms.cpp|#include \"../texteditor/platform_texteditor.h\"|platform/forms/platform_forms.cpp (layer forms) includes a later layer: #include \"../texteditor/platform_texteditor.h\" (platform/texteditor/platform_texteditor.h)"
  "the scroll bars including the text outlines beside them|platform/kelobars/platform_kelobars.h|#include \"platform/kelogrph/platform_kelogrph.h\"|platform/kelobars/platform_kelobars.h (layer kelobars) includes the layer beside it: #include \"platform/kelogrph/platform_kelogrph.h\""
  "the shell including the public members above it|control/shell/control_shell.cpp|#include \"control/public/control_public.h\"|control/shell/control_shell.cpp (layer shell) includes a later layer: #include \"control/public/control_public.h\""
  "the public members including the assembled library|control/public/control_public.h|#include \"control/libkelo/control_libkelo.h\"|control/public/control_public.h (layer public) includes a later layer: #include \"control/libkelo/control_libkelo.h\""
  "control/common including the assembled library|control/common/control_common.cpp|#include \"control/libkelo/control_libkelo.h\"|control/common/control_common.cpp (layer control/common) includes a later layer: #include \"control/libkelo/control_libkelo.h\""
  "platform/ including control/|platform/gdi/platform_gdi.cpp|#include \"control/common/control_common.h\"|platform/gdi/platform_gdi.cpp (layer platform) includes a later layer: #include \"control/common/control_common.h\"")
foreach(c ${_suite_cases})
  string(REPLACE "|" ";" _parts "${c}")
  list(GET _parts 0 name)
  list(GET _parts 1 file)
  list(GET _parts 2 line)
  list(GET _parts 3 text)
  write_suite("${dir}")
  file(APPEND "${dir}/${file}" "${line}\n")
  configure_case("suite: ${name} fails the configure" "${dir}" FALSE "${text}")
endforeach()
