// Members of the main window that later parts of the editor build: they
// do nothing yet. Saving the drawing and its snapshots; the list of the
// user symbols of the block folder.
#include "editor/SX_kentrikh.h"

namespace ruzadu {

void SX_kentrikh::SaveDrawingAndSnapshots() {}

void SX_kentrikh::FillSymbolList() {}

} // namespace ruzadu
