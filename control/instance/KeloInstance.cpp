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

namespace {

template <class T> void Put(std::vector<T*>& array, int32_t klIndex, T* object)
{
    array[static_cast<size_t>(klIndex)] = object;
}

} // namespace

KeloInstance::KeloInstance(std::string_view programDir)
{
    prgGlobals::AddInstance();
    klIndex_ = prgGlobals::InstanceCount;
    numberedItself_ = true;
    geom_ = std::make_unique<cGeomLib>();
    geomRef_ = geom_.get();
    Make(programDir);
}

KeloInstance::KeloInstance(std::string_view programDir, int32_t klIndex, cGeomLib& geometry)
{
    if (klIndex <= 0 || klIndex > prgGlobals::InstanceCount)
        throw rt::Error(5);
    prgGlobals::ResizeRegistry(prgGlobals::InstanceCount);
    klIndex_ = klIndex;
    geomRef_ = &geometry;
    Make(programDir);
}

void KeloInstance::Make(std::string_view programDir)
{
    // The objects take the current number when they are made, and some ask
    // their siblings made before them: each is registered as it comes.
    prgGlobals::CurrentIndex = klIndex_;
    Put(prgGlobals::oInstance, klIndex_, this);
    settings_ = std::make_unique<LibMath::Settings>();
    Put(prgGlobals::oSettings, klIndex_, settings_.get());
    dim_ = std::make_unique<cKeloDim>(programDir);
    Put(prgGlobals::oKeloDim, klIndex_, dim_.get());
    prop_ = std::make_unique<cKeloProp>();
    Put(prgGlobals::oKeloProp, klIndex_, prop_.get());
    handle_ = std::make_unique<cHandle>();
    Put(prgGlobals::oHandle, klIndex_, handle_.get());
    Put(prgGlobals::oGeomLib, klIndex_, geomRef_);
    events_ = std::make_unique<cModEvents>();
    Put(prgGlobals::oModEvents, klIndex_, events_.get());
    direct_ = std::make_unique<cDirect>();
    Put(prgGlobals::oDirect, klIndex_, direct_.get());
    blocksMem_ = std::make_unique<cMemStream>();
    coordinatesMem_ = std::make_unique<cMemStream>();
    wmfMem_ = std::make_unique<cMemStream>();
    bmpMem_ = std::make_unique<cMemStream>();
    redrawMem_ = std::make_unique<cMemStream>();
    Put(prgGlobals::oBlocksMem, klIndex_, blocksMem_.get());
    Put(prgGlobals::oCoordinatesMem, klIndex_, coordinatesMem_.get());
    Put(prgGlobals::oWMFMem, klIndex_, wmfMem_.get());
    Put(prgGlobals::oBMPMem, klIndex_, bmpMem_.get());
    Put(prgGlobals::oRedrawMem, klIndex_, redrawMem_.get());
    xmem_ = std::make_unique<cXmem>();
    Put(prgGlobals::oXmem, klIndex_, xmem_.get());
    kelo_ = std::make_unique<cModKelo>();
    Put<SxdCommandCalls>(prgGlobals::oModKelo, klIndex_, kelo_.get());
    Put(prgGlobals::oCtrlEnterFocus, klIndex_, &kelo_->CtrlEnterFocus);
    sxd1_ = std::make_unique<cModSxd1>();
    Put(prgGlobals::oModSxd1, klIndex_, sxd1_.get());
    sxd2_ = std::make_unique<cModSxd2>();
    Put(prgGlobals::oModSxd2, klIndex_, sxd2_.get());
    sxd_ = std::make_unique<cModSxd>();
    Put(prgGlobals::oModSxd, klIndex_, sxd_.get());
    graphics_ = std::make_unique<cGraphics>();
    Put(prgGlobals::oGraphics, klIndex_, graphics_.get());
    devGraphics_ = std::make_unique<cGraphics>();
    Put(prgGlobals::oPrintGraphics, klIndex_, devGraphics_.get());
    bmpScreen_ = std::make_unique<cBmpScreen>();
    Put(prgGlobals::oBmpScreen, klIndex_, bmpScreen_.get());
    markRegion_ = std::make_unique<cKlMarkRegion>();
    Put(prgGlobals::oKlMarkRegion, klIndex_, markRegion_.get());
    int16_t hasXmem = 0;
    xmem_->HasXmem(hasXmem);
    sxd_->yesxms = hasXmem;
}

KeloInstance::~KeloInstance()
{
    // The record files go with the instance; its engine links went before
    // it, and the parts they reached with them.
    sxd_->Links(nullptr);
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
    Put(prgGlobals::oEngine, klIndex_, engine);
}

void KeloInstance::Links(SxdLinks* links)
{
    sxd_->Links(links);
}

void KeloInstance::FastDraw(FastLinesDraw* draw)
{
    sxd2_->Draw(draw);
}
