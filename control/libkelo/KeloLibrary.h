// The assembled control: installs, on the calling thread, what every layer
// above the shell adds to the controls made afterwards. The library's own
// factory of "Kelo.cKelo" calls it; a host that makes controls itself calls
// it once per thread before the first.
#pragma once

namespace KeloLibrary {
void InstallLayers();
}
