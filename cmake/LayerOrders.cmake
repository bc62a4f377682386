# The layer orders of the suite (cmake/LayerCheck.cmake), checked by the top
# CMakeLists.txt after every target is defined, and laid out as a scratch
# tree by the check's own test (tests/control/LayerCheckTest.cmake).
#
# The parts form one stack: the shared files of the drawing control
# (control/common, VertexFiles among them) lie below the vertex library,
# which links them; the rest of the control lies above it.
set(TAV_LAYER_ROOT_suite .)
set(TAV_LAYERS_suite platform control/common vertex control docedit quotation editor)
# Our platform: the text editor, which prints, lies above print; the scroll
# bars and the text outlines side by side at the top.
set(TAV_LAYER_ROOT_platform platform)
set(TAV_LAYERS_platform
  runtime win32 com xml shapefile rtf sheet dao gdi forms media print texteditor kelobars|kelogrph)
# The drawing control's libraries.
set(TAV_LAYER_ROOT_control control)
set(TAV_LAYERS_control
  common geometry cad store commands construct render instance view xml api exchange shell public interp
  libkelo)
# Tavlora's subsystems, on the database layer (with the module state) and
# below the top folder's program and openers: a form opens a form of a later
# subsystem only through the openers its own layer declares.
set(TAV_LAYER_ROOT_quotation quotation)
set(TAV_LAYERS_quotation db clientbook jobs documents officialforms cashbook .)
set(TAV_LAYER_ORDERS suite platform control quotation)

# Checks every order above; call it after every target is defined.
function(tav_check_layer_orders)
  foreach(o ${TAV_LAYER_ORDERS})
    tav_layer_order(NAME ${o} ROOT ${TAV_LAYER_ROOT_${o}} LAYERS ${TAV_LAYERS_${o}})
  endforeach()
endfunction()
