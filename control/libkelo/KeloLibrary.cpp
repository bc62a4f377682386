/*
 * Forwards the layer installation to the public layer's Install, nothing more.
 */
#include "control/libkelo/KeloLibrary.h"

#include "control/public/KeloPublic.h"

namespace KeloLibrary {

void InstallLayers() { KeloPublic::Install(); }

} // namespace KeloLibrary
