// The control widget's side of the shell: its constituent controls, the
// container's events, the automation members and Qt's window events.
#include "control/shell/cKelo.h"

#include "control/common/cModEvents.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cKlMarkRegion.h"
#include "control/shell/KeloPublicCalls.h"
#include "control/shell/KeloShell.h"
#include "control/exchange/magnifier/PicControl.h"
#include "control/shell/cKelo_host.h"
#include "platform/com/Dispatch.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/Timer.h"
#include "platform/gdi/Gdi.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <vector>

namespace {

// The higher layers' installers of this thread, in the order they came.
std::vector<cKelo::Installer>& ThreadInstallers()
{
    // One list per thread: an installer added on one thread is not run for a control built on
    // another, and the list needs no lock. It is created at first use, so AddInstaller can be
    // called early.
    thread_local std::vector<cKelo::Installer> installers;
    return installers;
}

} // namespace

// A null or already listed installer is ignored, so repeated registration still runs it once per
// control. Only MakeShell reads the list, so a control built earlier does not get a later
// installer.
void cKelo::AddInstaller(Installer installer)
{
    auto& all = ThreadInstallers();
    if (installer && std::find(all.begin(), all.end(), installer) == all.end())
        all.push_back(installer);
}

// Null keeps the present object. Otherwise the old one is destroyed here, and pointers into it end
// with it.
void cKelo::PublicCalls(std::unique_ptr<KeloPublicCalls> calls)
{
    if (calls)
        publicCalls_ = std::move(calls);
}

void cKelo::MakeShell()
{
    timer1_ = new forms::Timer("Timer1", this);
    timer1_->SetInterval(10);
    shape1_ = new forms::Shape(this);
    shape1_->SetShape(3);
    // The colour has red in the low byte: 0x0000FFFF is red 255, green 255, blue 0.
    shape1_->SetFillColor(0x0000FFFF); // yellow
    shape1_->SetFillStyle(0);
    shape1_->resize(10, 10); // 150 x 150 twips
    shape1_->hide();
    picControl0_ = new PicControl(this);
    picControl0_->resize(17, 17);
    {
        // Element 0's stored properties; the lenses loaded later copy them.
        com::PropertyBag stored;
        stored.Write(QStringLiteral("ScrollSpeed"), rt::Variant(int16_t(10)), rt::Variant());
        stored.Write(QStringLiteral("BorderStyle"), rt::Variant(0), rt::Variant());
        stored.Write(QStringLiteral("Appearance"), rt::Variant(0), rt::Variant());
        stored.Write(QStringLiteral("Magnify"), rt::Variant(1.5f), rt::Variant());
        picControl0_->ReadProperties(stored);
    }
    // Moves with no button held reach the control too (the snap, the
    // pointer), and a click gives it the keyboard.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The host must come first, because the shell is constructed from it.
    host_ = std::make_unique<cKeloHost>(*this);
    shell_ = std::make_unique<KeloShell>(*host_);
    table_ = std::make_unique<com::DispatchTable>();
    shell_->AddDispatchMembers(*table_);
    publicCalls_ = std::make_unique<KeloPublicStandIns>(*this);
    for (Installer install : ThreadInstallers())
        install(*this, *table_);
    // Attached before Initialize, so the handler is in place whatever Initialize does with the
    // timer.
    timer1_->TimerEvent = [this] { shell_->Timer1_Timer(); };
    shell_->Initialize();
}

// Returns at once when no shell was built. The shell object stays after Terminate, which is why
// the event handlers ask Terminated().
void cKelo::EndShell()
{
    if (!shell_)
        return;
    shell_->Terminate();
    // The timer's handler calls the shell without asking Terminated(), so the ticks have to stop
    // here.
    timer1_->SetEnabled(false);
    if (instance_)
        instance_->Events().SetListener(nullptr);
}

// Uses shell_ without a test, as do the forwarding members below, so MakeShell must have run.
KeloEventSource& cKelo::Events()
{
    return shell_->Raise;
}

void cKelo::InitProperties()
{
    shell_->InitProperties();
}

void cKelo::ReadProperties(const com::PropertyBag& bag)
{
    shell_->ReadProperties(bag);
}

void cKelo::WriteProperties(com::PropertyBag& bag)
{
    shell_->WriteProperties(bag);
}

void cKelo::Terminate()
{
    EndShell();
}

bool cKelo::StartKelo(const std::string& sFileName)
{
    return shell_->StartKelo(sFileName);
}

std::string cKelo::filename()
{
    return shell_->filename();
}

void cKelo::filename(const std::string& sFileName)
{
    shell_->filename(sFileName);
}

void cKelo::EndKelo()
{
    shell_->EndKelo();
}

// Only copies the finished surface to the window; the shell draws it beforehand. Without an image
// nothing is painted.
void cKelo::paintEvent(QPaintEvent*)
{
    const QImage surface = gdi::ImageOf(hDC_);
    if (surface.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, surface);
}

void cKelo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A side is at least 1 pixel: a widget of 0 x 30 gets a surface of 1 x 30. The surface is
    // resized before the shell's Resize and Paint, which then meet the new size.
    gdi::ResizeWindowDC(hDC_, std::max(width(), 1), std::max(height(), 1));
    // The new overlay holds no grips of the selection region.
    if (instance_)
        instance_->Grips().KillRegions();
    if (shell_ && !shell_->Terminated()) {
        shell_->Resize();
        shell_->Paint();
    }
    update();
}

void cKelo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shell_ && !shell_->Terminated()) {
        // The dispatcher takes an error that leaves Show, so the Paint after it still runs.
        forms::Dispatch("cKelo.Show", [this] { shell_->Show(); });
        shell_->Paint();
    }
    update();
}
