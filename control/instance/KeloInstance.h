// One drawing control's objects: its conversion settings, the settings store
// (cKeloProp), the run-time state (cKeloDim), the handle allocator, the
// record store (cModSxd, cModSxd1, cModSxd2, extended memory, the command
// support), the section stores, the geometry library, the event source,
// the direct-command mailbox, the painters, the back buffer and the grips.
//
// Code that works on a control takes its KeloInstance (or the objects it
// hands out) by reference. The instance fills the parts (KeloParts) once as
// it makes its objects and hands them to each; the objects reach each other
// through them. It registers the parts under its number in prgGlobals (the
// adapter for the entry points called by number) and clears the entry when
// it ends; two instances in one thread share nothing. The shell's engine
// object owns one.
#pragma once

#include "control/common/KeloParts.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace LibMath {
struct Settings;
}
class KeloEngine;
class SxdLinks;
class FastLinesDraw;
class cKeloProp;
class cKeloDim;
class cHandle;
class cGeomLib;
class cModEvents;
class cDirect;
class cMemStream;
class cXmem;
class cModKelo;
class cModSxd;
class cModSxd1;
class cModSxd2;
class cGraphics;
class cBmpScreen;
class cKlMarkRegion;
class cKeloNav;
class cMouse;
class cModLb1;
class cModSxd3;

class KeloInstance {
public:
    // A new instance number in this thread, every object made under it and
    // registered, and the instance made current. programDir is the
    // program's folder (the run-time state's folders start there).
    explicit KeloInstance(std::string_view programDir);
    // The objects of a control that numbered itself already: made under
    // klIndex (a number of this thread's registry; error 5 for another),
    // registered there, with the geometry library the control made (it stays
    // the control's).
    KeloInstance(std::string_view programDir, int32_t klIndex, cGeomLib& geometry);
    // Closes the drawing's record files and unregisters the instance.
    ~KeloInstance();
    KeloInstance(const KeloInstance&) = delete;
    KeloInstance& operator=(const KeloInstance&) = delete;

    int32_t klIndex() const { return klIndex_; }
    // Makes this instance the current one (the registry's CurrentIndex).
    void MakeCurrent();

    // The instance registered under a number; error 91 when none is.
    static KeloInstance& Of(int32_t klIndex);

    // What the objects ask of the engine and of the engine parts outside the
    // store; null detaches (a call that needs them then raises error 91).
    void Engine(KeloEngine* engine);
    void Links(SxdLinks* links);
    void FastDraw(FastLinesDraw* draw);
    // The objects the control makes itself with these parts (the drawing API
    // layer, the mouse wrapper, the block library), added once they are
    // made; null takes one back.
    void Attach(cKeloNav* nav, cMouse* mouse, cModLb1* lb1);
    // The raster of the view's engine links, added by the links.
    void Raster(cModSxd3* raster);

    // The parts of this instance, as its objects reach each other.
    const KeloParts& Parts() const { return parts_; }

    LibMath::Settings& Settings() { return *settings_; }
    cKeloProp& Prop() { return *prop_; }
    cKeloDim& Dim() { return *dim_; }
    cHandle& Handles() { return *handle_; }
    cGeomLib& Geom() { return *geomRef_; }
    cModEvents& Events() { return *events_; }
    cDirect& Direct() { return *direct_; }
    cMemStream& BlocksMem() { return *blocksMem_; }
    cMemStream& CoordinatesMem() { return *coordinatesMem_; }
    cMemStream& WMFMem() { return *wmfMem_; }
    cMemStream& BMPMem() { return *bmpMem_; }
    cMemStream& RedrawMem() { return *redrawMem_; }
    cXmem& Xmem() { return *xmem_; }
    cModKelo& Commands() { return *kelo_; }
    cModSxd& Store() { return *sxd_; }
    cModSxd1& Store1() { return *sxd1_; }
    cModSxd2& Store2() { return *sxd2_; }
    // The screen painter, the device painter (printers, metafiles, outside
    // DCs), the back buffer and the selection grips.
    cGraphics& Painter() { return *graphics_; }
    cGraphics& DevicePainter() { return *devGraphics_; }
    cBmpScreen& BackBuffer() { return *bmpScreen_; }
    cKlMarkRegion& Grips() { return *markRegion_; }

private:
    // Makes and registers the objects under klIndex_ (made current).
    void Make(std::string_view programDir);

    int32_t klIndex_ = 0;
    KeloParts parts_;
    bool numberedItself_ = false; // made with a number of its own (not a control's)
    std::unique_ptr<LibMath::Settings> settings_;
    std::unique_ptr<cKeloDim> dim_;
    std::unique_ptr<cKeloProp> prop_;
    std::unique_ptr<cHandle> handle_;
    std::unique_ptr<cGeomLib> geom_; // when the instance made its own
    cGeomLib* geomRef_ = nullptr;
    std::unique_ptr<cModEvents> events_;
    std::unique_ptr<cDirect> direct_;
    std::unique_ptr<cMemStream> blocksMem_, coordinatesMem_, wmfMem_, bmpMem_, redrawMem_;
    std::unique_ptr<cXmem> xmem_;
    std::unique_ptr<cModKelo> kelo_;
    std::unique_ptr<cModSxd1> sxd1_;
    std::unique_ptr<cModSxd2> sxd2_;
    std::unique_ptr<cModSxd> sxd_;
    std::unique_ptr<cGraphics> graphics_, devGraphics_;
    std::unique_ptr<cBmpScreen> bmpScreen_;
    std::unique_ptr<cKlMarkRegion> markRegion_;
};
