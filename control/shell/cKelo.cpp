#include "control/shell/cKelo.h"

#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/commands/cModLb1CommandCalls.h"
#include "control/common/PrgRest.h"
#include "control/common/cMouse.h"
#include "control/common/prgGlobals.h"
#include "control/exchange/Exchange.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/GeomLibObject.h"
#include "platform/kelobars/KeloScrollBars.h"
#include "control/shell/KeloPublicCalls.h"
#include "control/shell/KeloLibraries.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo_host.h"
#include "platform/com/Dispatch.h"
#include "platform/com/FontObject.h"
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

} // namespace

void cKelo::RegisterClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        com::Register(kProgId, kClsid, &MakeKelo);
        com::Register(GeomLibObject::kProgId, GeomLibObject::kClsid, &MakeGeomLib);
        com::Register(KeloScrollBars::kProgId, KeloScrollBars::kClsid, &MakeScrollBars);
        com::Register(exchange::kACADInProgId, exchange::kACADInClsid, &exchange::MakeACADIn);
        com::Register(exchange::kPLTProgId, exchange::kPLTClsid, &exchange::MakePLT);
    });
}

cKelo::cKelo(QWidget* parent) : QWidget(parent)
{
    PrgRest::CopyHelperDlls();
    exchange::InstallFactories();
    RegisterClasses();
    if (InstallInterpreterLibrary)
        InstallInterpreterLibrary();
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
        if (!nav_)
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

void cKelo::AfterStep(std::function<void()> work)
{
    if (nav_ && instance_)
        nav_->AfterStep(std::move(work));
    else
        work();
}

void cKelo::ReleaseEngineObjects()
{
    // The instance outlives the objects the control made: take them out of
    // its parts first.
    if (instance_) {
        instance_->Attach(nullptr, nullptr, nullptr);
        instance_->Engine(nullptr);
    }
    links_.reset();
    modLb1_.reset();
    lb1Calls_.reset();
    nav_.reset();
    mouse_.reset();
    instance_.reset();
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
    instance_ = std::make_unique<KeloInstance>(win32::AppPath().toStdString(), klIndex_, *geom_);
    mouse_ = std::make_unique<cMouse>(instance_->Parts());
    nav_ = std::make_unique<cKeloNav>(instance_->Parts());
    // A step the API layer passes over to go on still shows its error.
    nav_->StepErrorHandler([this](const rt::Error& e) {
        if (host_)
            host_->ShowError(e.Description().toStdString(), "Kelo");
    });
    modLb1_ = std::make_unique<cModLb1>(instance_->Parts());
    if (cModLb1Calls::Make())
        lb1Calls_ = cModLb1Calls::Make()(instance_->Parts());
    if (!lb1Calls_)
        lb1Calls_ = std::make_unique<cModLb1CommandCalls>(instance_->Parts());
    modLb1_->Calls(lb1Calls_.get());
    links_ = std::make_unique<KeloLinks>(*instance_, *nav_);
}

void cKelo::StoreReferences()
{
    // The objects the control made join the parts of its instance, once:
    // the instance registered them under the control's number.
    if (!instance_)
        return;
    instance_->Attach(nav_.get(), mouse_.get(), modLb1_.get());
    instance_->Engine(nav_.get());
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
