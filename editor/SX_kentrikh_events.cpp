// The window's answers to the drawing control's events: the cursor's
// position in the status bar and on the rulers, the rulers' scales, the
// Undo and Redo captions, the arrow keys that move the selection, and the
// events that complete a pending side-panel action (the click, the right
// button, a pick of points); the window's own keys (Enter as Tab, Delete).
#include "editor/KeloRuler.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/WindowBusy.h"
#include "control/shell/cKelo.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/StatusBar.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/SendKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace ruzadu {

namespace {

// The Greek names of the control's undo kinds, by kind 0 to 13.
const char* const UndoKindNames[] = {"Τίποτα",      "Διαγραφή",   "Ανέρεση διαγραφής", "Δημιουργία",
                                     "Περιστροφή",  "Καθρέπτισμα", "Κλίμακα",          "Μετακίνηση",
                                     "Μορφοποίηση", "Μεγένθηνση",  "Παραμόρφωση",      "Πάγωμα",
                                     "Ξεπάγωμα",    "Αλλαγή"};

QString UndoKindName(int16_t kind)
{
    if (kind < 0 || kind >= int16_t(std::size(UndoKindNames))) return QString();
    return QString::fromUtf8(UndoKindNames[kind]);
}

// An undo or redo entry: enabled with the kind's name, or plain and disabled.
void SetUndoCaption(forms::MenuItem* entry, const char* word, const QString& kind)
{
    const QString plain = QString::fromLatin1(word);
    const bool some = !kind.isEmpty() && kind != QString::fromUtf8(UndoKindNames[0]);
    entry->SetEnabled(some);
    entry->SetCaption(some ? plain + QStringLiteral(" (") + kind + u')' : plain);
}

int16_t EventsInt(const rt::Variant& v)
{
    try {
        return v.isEmpty() || v.isNull() ? int16_t(0) : v.toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

float EventsSingle(const rt::Variant& v)
{
    try {
        return v.isEmpty() || v.isNull() ? 0.0f : v.toSingle();
    } catch (const std::exception&) {
        return 0.0f;
    }
}

std::vector<float> EventsSingles(const rt::Variant& v)
{
    std::vector<float> out;
    if (v.VarType() >= 8192)
        for (const rt::Variant& item : v.arrayItems()) out.push_back(EventsSingle(item));
    return out;
}

// The window's key releases (its key preview): every key released in any
// control of the window reaches Form_KeyUp once, with the Windows key code
// and the shift bits (1 Shift, 2 Ctrl, 4 Alt).
class KeyUpRouter : public QObject {
public:
    explicit KeyUpRouter(SX_kentrikh* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyRelease || !watched->isWidgetType()) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        auto* widget = static_cast<QWidget*>(watched);
        // A key a child ignored travels up to its parents as the same event.
        // The address alone does not tell: the next key's event is often
        // built in the same place, so only a delivery to a parent of the
        // widget that last had it is the same key.
        if (ke == last_ && lastWidget_ && widget != lastWidget_ && widget->isAncestorOf(lastWidget_)) {
            lastWidget_ = widget;
            return false;
        }
        if (ke->isAutoRepeat()) return false;
        if (widget->window() != window_) return false;
        last_ = ke;
        lastWidget_ = widget;
        int code = 0;
        const int key = ke->key();
        if (key == Qt::Key_Delete) code = 46;
        else if (key >= Qt::Key_Left && key <= Qt::Key_Down) code = 37 + (key - Qt::Key_Left);
        else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) code = key;
        if (code == 0) return false;
        const Qt::KeyboardModifiers m = ke->modifiers();
        const int shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                          (m & Qt::AltModifier ? 4 : 0);
        window_->Form_KeyUp(code, shift);
        return false;
    }

private:
    SX_kentrikh* window_;
    const QEvent* last_ = nullptr;
    QPointer<QWidget> lastWidget_;
};

} // namespace

void SX_kentrikh::ConnectEvents()
{
    using Args = std::vector<rt::Variant>;
    Sink.Handle("KeyDown", [this](Args& a) {
        int16_t code = EventsInt(a.at(0)), shift = EventsInt(a.at(1));
        cKelo1_KeyDown(code, shift);
    });
    Sink.Handle("SelectChange", [](Args&) {});
    Sink.Handle("MouseDown", [this](Args& a) {
        int16_t button = EventsInt(a.at(0)), shift = EventsInt(a.at(1));
        float x = EventsSingle(a.at(2)), y = EventsSingle(a.at(3));
        cKelo1_MouseDown(button, shift, x, y);
    });
    Sink.Handle("MouseMove", [this](Args&) { ShowCursorPosition(); });
    Sink.Handle("MouseOut", [this](Args&) { ShowCursorPosition(); });
    Sink.Handle("ZoomChange", [this](Args& a) {
        float v[4] = {EventsSingle(a.at(0)), EventsSingle(a.at(1)), EventsSingle(a.at(2)), EventsSingle(a.at(3))};
        cKelo1_ZoomChange(v[0], v[1], v[2], v[3]);
    });
    Sink.Handle("Change", [this](Args&) { cKelo1_Change(); });
    Sink.Handle("Click", [this](Args&) { cKelo1_Click(); });
    Sink.Handle("SelectedPoints", [this](Args& a) {
        cKelo1_SelectedPoints(a.at(0).toText(), EventsInt(a.at(1)), EventsSingles(a.at(2)), EventsSingles(a.at(3)));
    });
    Sink.Handle("BeforeMove", [this](Args& a) {
        bool cancel = false;
        cKelo1_BeforeMove(cancel);
        a.at(3) = cancel;
    });
    Sink.Handle("SetExternalLines", [this](Args& a) {
        std::array<std::vector<float>, 6> lines;
        for (size_t i = 0; i < 6; ++i) lines[i] = EventsSingles(a.at(i + 1));
        const QString name = a.at(0).toText();
        cKelo1_SetExternalLines(name, lines);
        if (name != QLatin1String("My Map")) return;
        constexpr int32_t singles = 4;
        for (size_t i = 0; i < 6; ++i)
            a.at(i + 1) = rt::Variant::Array(singles, std::vector<rt::Variant>(lines[i].begin(), lines[i].end()));
    });
    Sink.Handle("PrintingPage", [](Args&) {});
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(new KeyUpRouter(this));
}

void SX_kentrikh::cKelo1_KeyDown(int16_t& KeyCode, int16_t& Shift)
{
    KeloCalls::Target& k = *Kelo;
    KeloCalls::GetSelectedHandlesArr(k, SelectedHandles);
    if (SelectedHandles.size() <= 1) return;
    // Spin1(4) is the step in hundredths; with Shift, Ctrl or Alt in whole units.
    const float step = float(Spin1[4]->Value() / (Shift != 0 ? 1.0 : 100.0));
    float dx = 0, dy = 0;
    switch (KeyCode) {
    case 40: dy = -step; break;
    case 38: dy = step; break;
    case 37: dx = -step; break;
    case 39: dx = step; break;
    default: return;
    }
    KeloCalls::MoveItems(k, SelectedHandles, dx, dy);
    KeloCalls::SelectItems(k, SelectedHandles);
}

void SX_kentrikh::cKelo1_MouseDown(int16_t& Button, int16_t&, float&, float&)
{
    WindowBusy busy;
    if (Button != 2) return;
    KeloCalls::Command(*Kelo, Cancel_c);
    RightButtonAction();
}

void SX_kentrikh::cKelo1_ZoomChange(float& xMin, float& yMin, float& xMax, float& yMax)
{
    const float s1 = cKeloRuler1->ScaleStep(xMin, yMin, xMax, yMax);
    const float s2 = cKeloRuler2->ScaleStep(xMin, yMin, xMax, yMax);
    const float step = s1 > s2 ? s1 : s2;
    cKeloRuler1->DrawScale(xMin, yMin, xMax, yMax, step);
    cKeloRuler2->DrawScale(xMin, yMin, xMax, yMax, step);
}

void SX_kentrikh::cKelo1_Change()
{
    QString undo, redo;
    GetUndoRedo(*Kelo, undo, redo);
    SetUndoCaption(Menu_Undo, "Undo", undo);
    SetUndoCaption(Menu_Redo, "Redo", redo);
}

bool SX_kentrikh::GetUndoRedo(KeloCalls::Target& Ctrl, QString& sUndoMsg, QString& sRedoMsg)
{
    sUndoMsg = UndoKindName(KeloCalls::CurrentUndo(Ctrl));
    sRedoMsg = UndoKindName(KeloCalls::CurrentRedo(Ctrl));
    return true;
}

void SX_kentrikh::cKelo1_Click()
{
    WindowBusy busy;
    if (!busy) return;
    // The control hands the click on while its step still waits for the
    // button to come up: what the click selects is in the selection only once
    // that step has ended, so the count is taken then.
    cKelo1->AfterStep([this] {
        KeloCalls::GetSelectedHandlesArr(*Kelo, SelectedHandles);
        StatusBar1->SetPanelText(3, QString::number(SelectedHandles.size() - 1) + QString::fromUtf8(" Επιλεγμένα "));
    });
    // Most ways out of the line cut end without the redraw below.
    if (!RunClickAction()) return;
    KeloCalls::AutoRedraw(*Kelo, true);
}

void SX_kentrikh::ShowCursorPosition()
{
    KeloCalls::Target& k = *Kelo;
    float x = 0, y = 0;
    if (KeloCalls::CurrentXY(k, x, y)) {
        int32_t xL = 0, yL = 0;
        if (KeloCalls::SingleToLong(k, x, y, xL, yL)) {
            StatusBar1->SetPanelText(1, rt::Format(x, QStringLiteral("####.###0")));
            StatusBar1->SetPanelText(2, rt::Format(y, QStringLiteral("####.###0")));
            cKeloRuler1->ShowCursorMarker(xL, yL);
            cKeloRuler2->ShowCursorMarker(xL, yL);
            return;
        }
    } else {
        StatusBar1->SetPanelText(1, QString());
        StatusBar1->SetPanelText(2, QString());
    }
    cKeloRuler1->HideCursorMarker();
    cKeloRuler2->HideCursorMarker();
}

void SX_kentrikh::cKelo1_SelectedPoints(const QString& SelectId, int32_t lPointNumber, const std::vector<float>& x1,
                                        const std::vector<float>& y1)
{
    if (lPointNumber != 2 || x1.size() < 3 || y1.size() < 3) return;
    if (SelectId == QLatin1String("Porta")) DrawDoor(x1[1], y1[1], x1[2], y1[2]);
    else if (SelectId == QLatin1String("arc_2")) DrawArcThroughTwo(x1[1], y1[1], x1[2], y1[2]);
}

void SX_kentrikh::DrawArcThroughTwo(float x1, float y1, float x2, float y2)
{
    // About the point where the perpendicular bisector of P1 P2 meets y = 0,
    // from P2 to P1. Two points above each other (or one point) have no
    // such arc.
    if (x1 == x2) return;
    const double m = (double(y2) - y1) / (double(x2) - x1);
    const double mx = (double(x1) + x2) / 2, my = (double(y1) + y2) / 2;
    const float cx = float(mx + m * my);
    KeloCalls::Add_Arc(*Kelo, x2, y2, x1, y1, cx, 0, KeloCalls::ItemPen{});
}

void SX_kentrikh::cKelo1_BeforeMove(bool& fCancel)
{
    // The drawing area set at the start is 300 by 300 units.
    KeloCalls::SetSelectRegionBoundingBox(*Kelo, 0, 0, 300, 300);
    fCancel = false;
}

void SX_kentrikh::cKelo1_SetExternalLines(const QString& sName, std::array<std::vector<float>, 6>& lines)
{
    if (sName == QLatin1String("My Map")) lines = ExternalLines;
}

void SX_kentrikh::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void SX_kentrikh::Form_KeyUp(int KeyCode, int Shift)
{
    if (KeyCode == 46 && Shift == 0) KeloCalls::Command(*Kelo, Erase_c);
}

} // namespace ruzadu
