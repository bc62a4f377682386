#pragma once
// The control's host, as the shell reaches it (a friend of cKelo).
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_host.h"

struct KeloShellAccess {
    static KeloShellHost& Host(cKelo& c) { return *c.host_; }
};
