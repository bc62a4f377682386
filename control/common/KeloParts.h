// The engine objects of one control instance, as they reach each other.
//
// One KeloInstance (control/instance) fills the parts once, as it makes its
// objects; the control (cKelo) adds the objects it makes itself (the drawing
// API layer, the mouse wrapper, the block library, the raster) and its
// engine. Every engine object takes the parts in its constructor and reaches
// its partners as parts_.X. A part left empty is an object this instance
// does not have: a routine that needs it raises error 91 (NeedPart); one
// that can go without it reads it as absent. The engine objects never look
// their partners up by number: the registry in prgGlobals only serves the
// entry points called by instance number from outside the object graph.
#pragma once

#include <cstdint>

namespace LibMath {
struct Settings;
}
class cDirect;
class cGeomLib;
class cMemStream;
class cModEvents;
class cKeloProp;
class cKeloDim;
class cHandle;
class KeloEngine;
class cMouse;
class cXmem;
class SxdCommandCalls;
class cModSxd;
class cModSxd1;
class cModSxd2;
class cModSxd3;
class cModLb1;
class cKeloNav;
class cGraphics;
class cBmpScreen;
class cKlMarkRegion;
class KeloInstance;

struct KeloParts {
    // The instance's number (0: the parts of no instance).
    int32_t klIndex = 0;
    KeloInstance* Instance = nullptr;
    // The conversion settings (locale id, MBF mode) of the instance.
    LibMath::Settings* Settings = nullptr;
    cGeomLib* GeomLib = nullptr;
    cMouse* Mouse = nullptr;
    // The drawing API layer.
    cKeloNav* KeloNav = nullptr;
    cHandle* Handle = nullptr;
    cKeloProp* KeloProp = nullptr;
    cKeloDim* KeloDim = nullptr;
    cDirect* Direct = nullptr;
    cMemStream* BlocksMem = nullptr;
    cMemStream* CoordinatesMem = nullptr;
    cMemStream* WMFMem = nullptr;
    cMemStream* BMPMem = nullptr;
    cMemStream* RedrawMem = nullptr;
    // The command support (cModKelo) as the store sees it.
    SxdCommandCalls* ModKelo = nullptr;
    cModLb1* ModLb1 = nullptr;
    cModSxd* ModSxd = nullptr;
    cModEvents* ModEvents = nullptr;
    cModSxd1* ModSxd1 = nullptr;
    cModSxd2* ModSxd2 = nullptr;
    cModSxd3* ModSxd3 = nullptr;
    cXmem* Xmem = nullptr;
    // The back buffer, the selection grips, the screen painter on the
    // control's window DC and the device painter for printers, metafiles and
    // outside DCs.
    cBmpScreen* BmpScreen = nullptr;
    cKlMarkRegion* KlMarkRegion = nullptr;
    cGraphics* Graphics = nullptr;
    cGraphics* PrintGraphics = nullptr;
    // What the foundation's objects ask of the instance's drawing engine.
    KeloEngine* Engine = nullptr;
    // The CtrlEnterFocus flag of the command support (True once the control
    // has had the focus); the mouse wrapper reads it.
    bool* CtrlEnterFocus = nullptr;

    // The conversion settings; the defaults (locale 1033, no MBF) where the
    // parts have none.
    const LibMath::Settings& Conversion() const;

    // The parts of no instance: every part empty, number 0. For objects made
    // on their own (a stream read into and thrown away, a test's object).
    static const KeloParts& None();
};

// Raises error 91: a routine needs an object the instance does not have.
[[noreturn]] void NoPart();

// The part, or error 91 where the instance has none.
template <class T> T& NeedPart(T* part)
{
    if (!part)
        NoPart();
    return *part;
}
