// While the zoom box window draws, the view carries the window's parameters;
// this guard gives the main view its saved parameters back however the
// drawing ends.
#pragma once

class cModKelo;
class cModSxd;

struct MainViewBack {
    cModSxd& s;
    cModKelo& kelo;
    ~MainViewBack();
};
