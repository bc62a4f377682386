#include "control/shell/cKelo.h"

#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/cMouse.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/GeomLibObject.h"
#include "platform/kelobars/KeloScrollBars.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo_host.h"
#include "platform/com/Dispatch.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WindowHandles.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <mutex>

namespace {

com::Object* MakeKelo() { return new cKelo(); }
com::Object* MakeGeomLib() { return new GeomLibObject(); }
com::Object* MakeScrollBars() { return new KeloScrollBars(); }

// An object of the factory, or the failure as a run-time error that names it.
std::unique_ptr<com::Object> Create(const char* name)
{
    std::unique_ptr<com::Object> object;
    const com::HResult r = com::Create(name, object);
    if (!r.Ok())
        throw rt::Error(429, QString::fromStdString(r.description));
    return object;
}

template <class T> void Put(std::vector<T*>& array, int32_t k, T* object)
{
    prgGlobals::ResizeRegistry(k);
    array[static_cast<size_t>(k)] = object;
}

} // namespace

void cKelo::RegisterClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        com::Register(kProgId, kClsid, &MakeKelo);
        com::Register(GeomLibObject::kProgId, GeomLibObject::kClsid, &MakeGeomLib);
        com::Register(KeloScrollBars::kProgId, KeloScrollBars::kClsid, &MakeScrollBars);
    });
}

cKelo::cKelo(QWidget* parent) : QWidget(parent)
{
    RegisterClasses();
    hwnd_ = static_cast<int32_t>(forms::WindowHandle(this));
    // One surface for the control's life, at the screen's logical resolution.
    hDC_ = gdi::CreateWindowDC(hwnd_, std::max(width(), 1), std::max(height(), 1));
    // Whatever draws on the control's DC (items added through the members, a
    // zoom, a redraw) repaints the window; the paint takes the DC's pixels.
    gdi::SetWindowDCDrawn(hDC_, [this] { update(); });
    if (QScreen* screen = QGuiApplication::primaryScreen())
        gdi::SetWindowDCResolution(hDC_, static_cast<int>(screen->logicalDotsPerInchX()),
                                   static_cast<int>(screen->logicalDotsPerInchY()));
    SetIndex();
    MakeShell();
    // Drops are taken or refused by the drop mode when they come.
    setAcceptDrops(true);
}

cKelo::~cKelo()
{
    EndShell();
    ReleaseEngineObjects();
    if (klIndex_ > 0)
        prgGlobals::ClearInstanceSlots(klIndex_);
    if (hDC_ != 0)
        gdi::DeleteDC(hDC_);
}

com::HResult cKelo::Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result)
{
    return table_->Invoke(dispId, args, result);
}

cModEvents* cKelo::oModEventsC() const { return instance_ ? &instance_->Events() : nullptr; }

void cKelo::SetIndex()
{
    auto step = [](auto f) {
        try {
            f();
        } catch (const rt::Error& e) {
            forms::MsgBox(e.Description(), forms::vbCritical, "SetIndex");
        }
    };
    step([&] { CheckLowMemory(); });
    step([&] {
        if (klIndex_ == 0) {
            prgGlobals::AddInstance();
            klIndex_ = prgGlobals::InstanceCount;
        }
    });
    step([&] { prgGlobals::CurrentIndex = klIndex_; });
    step([&] {
        if (!prgGlobals::EntryOf(prgGlobals::oKeloNav, klIndex_))
            CreateEngineObjects();
    });
    step([&] { StoreReferences(); });
    step([&] {
        if (!nav_)
            throw rt::Error(91);
        // The back bitmap and the screen painter take the DC again, and the
        // pixel resolution is computed anew, on every activation.
        nav_->hDC(hDC_);
        nav_->hwnd(hwnd_);
    });
}

void cKelo::ReleaseEngineObjects()
{
    links_.reset();
    modLb1_.reset();
    nav_.reset();
    instance_.reset();
    mouse_.reset();
    geom_ = nullptr;
    geomObject_.reset();
    scroll_ = nullptr;
    scrollObject_.reset();
}

void cKelo::CreateEngineObjects()
{
    // A pass that stopped earlier left part of the objects: start afresh.
    ReleaseEngineObjects();
    scrollObject_ = Create(KeloScrollBars::kProgId);
    scroll_ = dynamic_cast<KeloScrollBars*>(scrollObject_.get());
    geomObject_ = Create(GeomLibObject::kClsid);
    geom_ = dynamic_cast<cGeomLib*>(geomObject_.get());
    if (!geom_)
        throw rt::Error(13);
    mouse_ = std::make_unique<cMouse>();
    instance_ = std::make_unique<KeloInstance>(win32::AppPath().toStdString(), prgGlobals::CurrentIndex, *geom_);
    nav_ = std::make_unique<cKeloNav>();
    modLb1_ = std::make_unique<cModLb1>();
    links_ = std::make_unique<KeloLinks>(*instance_, *nav_);
}

void cKelo::StoreReferences()
{
    const int32_t k = klIndex_;
    KeloInstance* in = instance_.get();
    Put(prgGlobals::oKeloNav, k, nav_.get());
    Put(prgGlobals::oGeomLib, k, geom_);
    Put(prgGlobals::oMouse, k, mouse_.get());
    Put(prgGlobals::oHandle, k, in ? &in->Handles() : nullptr);
    Put(prgGlobals::oKeloProp, k, in ? &in->Prop() : nullptr);
    Put(prgGlobals::oKeloDim, k, in ? &in->Dim() : nullptr);
    Put(prgGlobals::oDirect, k, in ? &in->Direct() : nullptr);
    Put(prgGlobals::oBlocksMem, k, in ? &in->BlocksMem() : nullptr);
    Put(prgGlobals::oCoordinatesMem, k, in ? &in->CoordinatesMem() : nullptr);
    Put(prgGlobals::oWMFMem, k, in ? &in->WMFMem() : nullptr);
    Put(prgGlobals::oBMPMem, k, in ? &in->BMPMem() : nullptr);
    Put(prgGlobals::oRedrawMem, k, in ? &in->RedrawMem() : nullptr);
    Put(prgGlobals::oModKelo, k, in ? static_cast<SxdCommandCalls*>(&in->Commands()) : nullptr);
    Put(prgGlobals::oModLb1, k, modLb1_.get());
    Put(prgGlobals::oModSxd, k, in ? &in->Store() : nullptr);
    Put(prgGlobals::oModEvents, k, oModEventsC());
    Put(prgGlobals::oModSxd1, k, in ? &in->Store1() : nullptr);
    Put(prgGlobals::oModSxd2, k, in ? &in->Store2() : nullptr);
    Put(prgGlobals::oModSxd3, k, links_ ? &links_->Raster() : nullptr);
    Put(prgGlobals::oXmem, k, in ? &in->Xmem() : nullptr);
    Put(prgGlobals::oBmpScreen, k, in ? &in->BackBuffer() : nullptr);
    Put(prgGlobals::oKlMarkRegion, k, in ? &in->Grips() : nullptr);
    Put(prgGlobals::oGraphics, k, in ? &in->Painter() : nullptr);
    Put(prgGlobals::oPrintGraphics, k, in ? &in->DevicePainter() : nullptr);
    // The adapter's own entries.
    Put(prgGlobals::oInstance, k, in);
    Put<KeloEngine>(prgGlobals::oEngine, k, nav_.get());
    Put(prgGlobals::oSettings, k, in ? &in->Settings() : nullptr);
}

int16_t cKelo::CheckLowMemory()
{
    win32::MemoryStatus status;
    win32::GlobalMemoryStatus(status);
    if (!status.known || status.availPhys / 1024 >= 10000)
        return 0;
    if (mState.fLowMemShown == 0) {
        forms::MsgBox("Low memory...", forms::vbCritical, "Kelo");
        mState.fLowMemShown = 1;
    }
    return -1;
}
