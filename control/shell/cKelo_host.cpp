#include "control/shell/cKelo_host.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/PicControl.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

// Twips of a pixel at the surface's logical resolution.
constexpr int kTwipsPerPixel = 15;

cKeloNav& Nav(cKelo& k)
{
    if (!k.Nav())
        throw rt::Error(91);
    return *k.Nav();
}

} // namespace

void cKeloHost::SetIndex()
{
    k_.SetIndex();
    // The relays listen to the instance's event source, also after its
    // objects were made anew.
    if (KeloInstance* in = k_.Instance(); in && k_.shell_)
        in->Events().SetListener(k_.shell_.get());
}

KeloInstance* cKeloHost::Instance()
{
    return k_.Instance();
}

int32_t cKeloHost::NavCommand()
{
    return Nav(k_).Command();
}

void cKeloHost::NavCommand(int32_t command)
{
    Nav(k_).Command(command);
}

bool cKeloHost::fFormOn()
{
    return k_.Nav() && k_.Nav()->fFormOn;
}

void cKeloHost::fFormOn(bool on)
{
    Nav(k_).fFormOn = on;
}

bool cKeloHost::ContinueUndo()
{
    return k_.Nav() && k_.Nav()->ContinueUndo() != 0;
}

void cKeloHost::ContinueUndo(bool on)
{
    Nav(k_).ContinueUndo(on ? -1 : 0);
}

bool cKeloHost::Enabled()
{
    return k_.Nav() && k_.Nav()->Enabled() != 0;
}

void cKeloHost::Enabled(bool on)
{
    Nav(k_).Enabled(on ? -1 : 0);
}

bool cKeloHost::UndoRecorderOn()
{
    return k_.Nav() && k_.Nav()->UndoRecorderOn() != 0;
}

void cKeloHost::UndoRecorderOn(bool on)
{
    Nav(k_).SetUndoRecorderOn(on ? -1 : 0);
}

// Until the mouse state of the drawing API layer is built: another window
// has the mouse while it holds the mouse grab.
bool cKeloHost::OtherHasFocus()
{
    QWidget* grabber = QWidget::mouseGrabber();
    return grabber && grabber != &k_;
}

bool cKeloHost::MouseIsOver()
{
    return k_.isVisible() && k_.rect().contains(k_.mapFromGlobal(QCursor::pos()));
}

// At rest: 21 polls without a pause give one position and no button.
bool cKeloHost::MouseIsStop()
{
    const QPoint first = QCursor::pos();
    for (int i = 0; i < 20; ++i)
        if (QCursor::pos() != first)
            return false;
    return QGuiApplication::mouseButtons() == Qt::NoButton;
}

void cKeloHost::GetMouseXY(int32_t& x, int32_t& y)
{
    const QPoint p = k_.mapFromGlobal(QCursor::pos());
    x = p.x();
    y = p.y();
}

bool cKeloHost::ActionInProgress()
{
    return k_.Nav() && k_.Nav()->ActionInProgress() != 0;
}

std::string cKeloHost::NavFilename()
{
    return k_.Nav() ? k_.Nav()->filename() : std::string();
}

void cKeloHost::NavFilename(const std::string& name)
{
    Nav(k_).filename(name);
}

void cKeloHost::ClearScreen()
{
    Nav(k_).ClearScreen();
    k_.update();
}

int32_t cKeloHost::NavBackColor()
{
    return k_.Nav() ? k_.Nav()->BackColor() : 0xFFFFFF;
}

void cKeloHost::NavBackColor(int32_t colour)
{
    Nav(k_).BackColor(colour);
}

int32_t cKeloHost::NavForeColor()
{
    return k_.Nav() ? k_.Nav()->ForeColor() : 0;
}

void cKeloHost::NavForeColor(int32_t colour)
{
    Nav(k_).ForeColor(colour);
}

void cKeloHost::SetPen(int16_t style, int16_t width, int32_t colour)
{
    int32_t s = style, w = width, c = colour;
    Nav(k_).SetPen(s, w, c);
}

void cKeloHost::NavSurface(int32_t top, int32_t left, int32_t width, int32_t height, int32_t scaleWidth,
                           int32_t scaleHeight)
{
    cKeloNav& nav = Nav(k_);
    nav.Top(top);
    nav.Left(left);
    nav.Width(width);
    nav.Height(height);
    nav.ScaleWidth(scaleWidth);
    nav.ScaleHeight(scaleHeight);
}

int32_t cKeloHost::NavWidth()
{
    return k_.Nav() ? k_.Nav()->Width() : 0;
}

void cKeloHost::NavWidth(int32_t twips)
{
    Nav(k_).Width(twips);
}

int32_t cKeloHost::NavHeight()
{
    return k_.Nav() ? k_.Nav()->Height() : 0;
}

void cKeloHost::NavHeight(int32_t twips)
{
    Nav(k_).Height(twips);
}

void cKeloHost::AbortPrinting()
{
    Nav(k_).AbortPrinting();
}

int32_t cKeloHost::PrintDevice()
{
    return k_.Nav() ? k_.Nav()->PrintDevice() : 0;
}

bool cKeloHost::BoundsSelectedItems_Get(float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    return Nav(k_).BoundsSelectedItems_Get(xMin, yMin, zMin, xMax, yMax, zMax) != 0;
}

void cKeloHost::BoundsDrawing_Calc()
{
    Nav(k_).BoundsDrawing_Calc();
}

void cKeloHost::GetDrawingExtents(float (&b)[6])
{
    cKeloNav& n = Nav(k_);
    b[0] = n.xMin(), b[1] = n.yMin(), b[2] = n.zMin(), b[3] = n.xMax(), b[4] = n.yMax(), b[5] = n.zMax();
}

void cKeloHost::SetDrawingExtents(const float (&b)[6])
{
    cKeloNav& n = Nav(k_);
    n.xMin(b[0]), n.yMin(b[1]), n.zMin(b[2]), n.xMax(b[3]), n.yMax(b[4]), n.zMax(b[5]);
}

void cKeloHost::GetDrawingArea(float (&b)[6])
{
    cKeloNav& n = Nav(k_);
    b[0] = n.xMinKlo(), b[1] = n.yMinKlo(), b[2] = n.zMinKlo(), b[3] = n.xMaxKlo(), b[4] = n.yMaxKlo(),
    b[5] = n.zMaxKlo();
}

void cKeloHost::SetDrawingArea(const float (&b)[6])
{
    cKeloNav& n = Nav(k_);
    n.xMinKlo(b[0]), n.yMinKlo(b[1]), n.zMinKlo(b[2]), n.xMaxKlo(b[3]), n.yMaxKlo(b[4]), n.zMaxKlo(b[5]);
}

void cKeloHost::GetZoomWindow(float& xMin, float& yMin, float& xMax, float& yMax)
{
    cKeloNav& n = Nav(k_);
    xMin = n.xMinZoom(), yMin = n.yMinZoom(), xMax = n.xMaxZoom(), yMax = n.yMaxZoom();
}

void cKeloHost::SetZoomWindow(float xMin, float yMin, float xMax, float yMax)
{
    cKeloNav& n = Nav(k_);
    n.xMinZoom(xMin), n.yMinZoom(yMin), n.xMaxZoom(xMax), n.yMaxZoom(yMax);
}

int32_t cKeloHost::hDC()
{
    return k_.hDC();
}

int32_t cKeloHost::hwnd()
{
    return k_.hwnd();
}

void cKeloHost::KeloAction(int16_t& mode)
{
    Nav(k_).Interpreter().KeloAction(mode);
}

// Until the engine start-up is built: the interpreter's start-up run with
// the engine paused, and the engine's end when it answers so.
void cKeloHost::StartEngine()
{
    cKeloNav& nav = Nav(k_);
    nav.fFormOn = true;
    int16_t mode = 0;
    struct Resume {
        cKeloNav& nav;
        ~Resume() { nav.fFormOn = false; }
    } resume{nav};
    nav.Interpreter().KeloAction(mode);
    if (mode == -1)
        TelosExe();
}

void cKeloHost::TelosExe()
{
    if (k_.ModLb1())
        k_.ModLb1()->TelosExe();
}

void cKeloHost::EraseArrays()
{
    Nav(k_).Interpreter().EraseArrays();
}

void cKeloHost::SetNewZoomBounds(float xMin, float xMax, float yMin, float yMax)
{
    if (KeloInstance* in = k_.Instance())
        in->Store().SetZoomBounds(xMin, xMax, yMin, yMax, 0);
}

// Until the command dispatcher is built: every number goes to the drawing
// API layer's command.
void cKeloHost::DispatchCommand(int32_t command)
{
    Nav(k_).Command(command);
}

void cKeloHost::CloseMagnifier()
{
    if (KeloInstance* in = k_.Instance())
        in->Dim().MagnifyOn = false;
}

bool cKeloHost::isSelected()
{
    return Nav(k_).isSelected() != 0;
}

bool cKeloHost::TimerEnabled()
{
    return k_.timer1_->Enabled();
}

void cKeloHost::TimerEnabled(bool on)
{
    k_.timer1_->SetEnabled(on);
}

int32_t cKeloHost::TimerInterval()
{
    return k_.timer1_->Interval();
}

void cKeloHost::TimerInterval(int32_t ms)
{
    k_.timer1_->SetInterval(ms);
}

Qt::CursorShape cKeloHost::CursorOf(int16_t pointer)
{
    switch (pointer) {
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 11: return Qt::WaitCursor;
    case 15: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

void cKeloHost::SetPointer(int16_t pointer, Cursor picture)
{
    k_.mousePointer_ = pointer;
    if (pointer != 99) {
        k_.setCursor(CursorOf(pointer));
        return;
    }
    switch (picture) {
    case Cursor::None: k_.setCursor(Qt::BlankCursor); break;
    case Cursor::Pan: k_.setCursor(Qt::OpenHandCursor); break;
    case Cursor::Dynamic: k_.setCursor(Qt::SizeVerCursor); break;
    case Cursor::Any:
        if (!selectCursor_.isNull())
            k_.setCursor(QCursor(selectCursor_));
        break;
    default: k_.setCursor(Qt::ArrowCursor); break;
    }
}

bool cKeloHost::LoadSelectCursor(const std::string& file)
{
    return selectCursor_.load(QString::fromStdString(file));
}

void cKeloHost::ShowError(const std::string& description, const char* title)
{
    forms::MsgBox(QString::fromStdString(description), forms::vbCritical, QString::fromLatin1(title));
}

void cKeloHost::PropertyChanged(const char* name)
{
    if (k_.PropertyChangedNotice)
        k_.PropertyChangedNotice(name);
}

void cKeloHost::SurfaceBackColor(int32_t) {}

int32_t cKeloHost::ControlWidth()
{
    return k_.width() * kTwipsPerPixel;
}

int32_t cKeloHost::ControlHeight()
{
    return k_.height() * kTwipsPerPixel;
}

int32_t cKeloHost::ScaleWidthPixels()
{
    return k_.width();
}

int32_t cKeloHost::ScaleHeightPixels()
{
    return k_.height();
}

// The hidden boxes lie beyond the right and bottom edges.
void cKeloHost::PlaceHiddenBoxes(bool)
{
    k_.picControl0_->move(k_.width() + 1, k_.height() + 1);
    k_.shape1_->hide();
}
