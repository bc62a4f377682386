/*
 * Both constructors settle the number and the geometry library and then call Make, which creates
 * the objects one after another and puts each one's plain pointer into parts_ at once, so that
 * later objects can reach earlier ones. The unique_ptr members own the objects; parts_ only
 * borrows. Partners made elsewhere are added afterwards through the small setters, which take no
 * ownership. The destructor works the other way: links off, files closed, registry entry cleared,
 * and only then are the members destroyed.
 */
#include "control/instance/KeloInstance.h"

#include "control/cad/cXmem.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/common/cGeomLib.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/cModEvents.h"
#include "control/common/prgGlobals.h"
#include "control/render/cBmpScreen.h"
#include "control/render/cGraphics.h"
#include "control/render/cKlMarkRegion.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "platform/runtime/Runtime.h"

KeloInstance::KeloInstance(std::string_view programDir)
{
    prgGlobals::AddInstance();
    // The count just raised by AddInstance is the new instance's number, so the two lines must
    // stay together.
    klIndex_ = prgGlobals::InstanceCount;
    numberedItself_ = true;
    geom_ = std::make_unique<cGeomLib>();
    geomRef_ = geom_.get();
    Make(programDir);
}

KeloInstance::KeloInstance(std::string_view programDir, int32_t klIndex, cGeomLib& geometry)
{
    // Valid numbers run from 1 to InstanceCount. The check comes before Make, so a wrong number
    // registers nothing.
    if (klIndex <= 0 || klIndex > prgGlobals::InstanceCount)
        throw rt::Error(5);
    klIndex_ = klIndex;
    // The library is borrowed and geom_ stays empty, so the caller must keep it alive as long as
    // this instance.
    geomRef_ = &geometry;
    Make(programDir);
}

void KeloInstance::Make(std::string_view programDir)
{
    // The parts are filled as the objects come: some ask the partners made
    // before them while they are made.
    prgGlobals::CurrentIndex = klIndex_;
    parts_.klIndex = klIndex_;
    parts_.Instance = this;
    // Registration comes before the objects are made, so a lookup by number during their
    // construction already finds these parts, though only those filled so far.
    prgGlobals::Register(parts_);
    settings_ = std::make_unique<LibMath::Settings>();
    parts_.Settings = settings_.get();
    dim_ = std::make_unique<cKeloDim>(parts_, programDir);
    parts_.KeloDim = dim_.get();
    prop_ = std::make_unique<cKeloProp>(parts_);
    parts_.KeloProp = prop_.get();
    handle_ = std::make_unique<cHandle>(parts_);
    parts_.Handle = handle_.get();
    parts_.GeomLib = geomRef_;
    events_ = std::make_unique<cModEvents>(parts_);
    parts_.ModEvents = events_.get();
    direct_ = std::make_unique<cDirect>(parts_);
    parts_.Direct = direct_.get();
    blocksMem_ = std::make_unique<cMemStream>(parts_);
    coordinatesMem_ = std::make_unique<cMemStream>(parts_);
    wmfMem_ = std::make_unique<cMemStream>(parts_);
    bmpMem_ = std::make_unique<cMemStream>(parts_);
    redrawMem_ = std::make_unique<cMemStream>(parts_);
    parts_.BlocksMem = blocksMem_.get();
    parts_.CoordinatesMem = coordinatesMem_.get();
    parts_.WMFMem = wmfMem_.get();
    parts_.BMPMem = bmpMem_.get();
    parts_.RedrawMem = redrawMem_.get();
    xmem_ = std::make_unique<cXmem>(parts_);
    parts_.Xmem = xmem_.get();
    kelo_ = std::make_unique<cModKelo>(parts_);
    parts_.ModKelo = kelo_.get();
    // This points at a member inside the command object, so it can be set only once kelo_ exists
    // and is valid only as long as that object.
    parts_.CtrlEnterFocus = &kelo_->CtrlEnterFocus;
    sxd1_ = std::make_unique<cModSxd1>(parts_);
    parts_.ModSxd1 = sxd1_.get();
    sxd2_ = std::make_unique<cModSxd2>(parts_);
    parts_.ModSxd2 = sxd2_.get();
    sxd_ = std::make_unique<cModSxd>(parts_);
    parts_.ModSxd = sxd_.get();
    graphics_ = std::make_unique<cGraphics>(parts_);
    parts_.Graphics = graphics_.get();
    devGraphics_ = std::make_unique<cGraphics>(parts_);
    parts_.PrintGraphics = devGraphics_.get();
    bmpScreen_ = std::make_unique<cBmpScreen>(parts_);
    parts_.BmpScreen = bmpScreen_.get();
    markRegion_ = std::make_unique<cKlMarkRegion>(parts_);
    parts_.KlMarkRegion = markRegion_.get();
    // The answer comes back through the argument and is stored in sxd_, so this must follow the
    // making of both objects.
    int16_t hasXmem = 0;
    xmem_->HasXmem(hasXmem);
    sxd_->yesxms = hasXmem;
}

KeloInstance::~KeloInstance()
{
    // The record files go with the instance; its engine links went before
    // it, and the parts they reached with them.
    sxd_->Links(nullptr);
    // Closing comes after the links are detached, so it cannot reach engine objects that are
    // already gone.
    sxd_->CloseSxdFilesAlone();
    prgGlobals::ClearInstanceSlots(klIndex_);
    // A control that numbered itself keeps its number current until the
    // next activation, as the registry does for a retired instance.
    if (numberedItself_ && prgGlobals::CurrentIndex == klIndex_)
        prgGlobals::CurrentIndex = 0;
}

void KeloInstance::MakeCurrent()
{
    prgGlobals::CurrentIndex = klIndex_;
}

KeloInstance& KeloInstance::Of(int32_t klIndex)
{
    return prgGlobals::InstanceOf(klIndex);
}

void KeloInstance::Engine(KeloEngine* engine)
{
    // Only the pointer is kept; the owner must pass null before the engine ends.
    parts_.Engine = engine;
}

void KeloInstance::Attach(cKeloNav* nav, cMouse* mouse, cModLb1* lb1)
{
    // All three are replaced together, so a caller changing one must pass the other two again or
    // they are taken back.
    parts_.KeloNav = nav;
    parts_.Mouse = mouse;
    parts_.ModLb1 = lb1;
}

void KeloInstance::Raster(cModSxd3* raster)
{
    parts_.ModSxd3 = raster;
}

void KeloInstance::Links(SxdLinks* links)
{
    // The links are handed to the record store and are not kept in parts_.
    sxd_->Links(links);
}

void KeloInstance::FastDraw(FastLinesDraw* draw)
{
    sxd2_->Draw(draw);
}
