/*
 * Builds an input dialog from hidden template controls, lets keys and button captions decide how
 * it ends, and leaves the outcome in public fields. The Load_ methods copy element 0 into a new
 * hidden control and, for buttons and boxes, tie callbacks to the form's handlers with the index
 * captured. WatchKeys adds an event filter that passes keys to those handlers by reference; a
 * handler sets the key to 0 to consume it. OK, or Enter in a single box, collects the texts, sets
 * fOk and then closes; Esc closes with fOk false.
 */
#include "control/common/frmDialog.h"

#include "platform/runtime/Runtime.h"

#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>

namespace {

const forms::FormDef Window = {.caption = "", .width = 4680, .height = 2505, .minButton = false,
                               .maxButton = false};
const forms::ControlDef Controls[] = {
    {.kind = forms::Kind::CommandButton, .name = "CMD_dialog", .index = 0, .rect = {360, 1320, 735, 375},
     .visible = false},
    {.kind = forms::Kind::TextBox, .name = "TXT_dialog", .index = 0, .rect = {3600, 360, 150, 285}, .caption = " ",
     .visible = false},
    {.kind = forms::Kind::Label, .name = "LAB_dialog", .index = 0, .rect = {360, 360, 75, 195},
     .font = {.name = "MS Sans Serif", .size = 8.25, .bold = true}, .visible = false},
    {.kind = forms::Kind::Line, .name = "LINE_dialog", .rect = {360, 960, 960, 0}, .visible = false},
};

constexpr int KeyUp = 38;
constexpr int KeyDown = 40;

// The labels' design font is not on this system: its place is taken by the
// system's own sans face.
void SubstituteDesignFont()
{
    // The substitution table is shared by the whole process, so one entry serves every later
    // dialog.
    static bool done = false;
    if (done) return;
    done = true;
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"),
                              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

int ShiftOf(Qt::KeyboardModifiers m)
{
    // The bits add up, so Shift with Ctrl gives 3. Other Qt modifiers, such as the keypad one, are
    // left out, and a keypad arrow counts as unmodified.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Raises KeyDown and KeyUp of the arrows, and the Esc KeyPress of a button,
// for one control; a key code or KeyAscii set to 0 stops the key there.
class KeyWatch : public QObject {
public:
    using Handler = std::function<void(int& code, int shift)>;
    KeyWatch(QObject* parent, Handler down, Handler up, std::function<void(int&)> press)
        : QObject(parent), down_(std::move(down)), up_(std::move(up)), press_(std::move(press))
    {
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, e);
        auto* k = static_cast<QKeyEvent*>(e);
        const bool pressed = e->type() == QEvent::KeyPress;
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            int code = k->key() == Qt::Key_Up ? KeyUp : KeyDown;
            const int shift = ShiftOf(k->modifiers());
            forms::Raise(watched, pressed ? "KeyDown" : "KeyUp", [&] { (pressed ? down_ : up_)(code, shift); });
            // Answering true from an event filter keeps the event from the control. A handler that
            // leaves the code alone lets the control act on the arrow itself.
            return code == 0;
        }
        // Text boxes come without a press handler, since their KeyPress is connected in
        // Load_TXT_dialog; the test keeps an empty function from being called.
        if (pressed && press_ && k->key() == Qt::Key_Escape) {
            int ascii = 27;
            forms::Raise(watched, "KeyPress", [&] { press_(ascii); });
            return ascii == 0;
        }
        return false;
    }

private:
    Handler down_, up_;
    std::function<void(int&)> press_;
};

QString ElementName(const char* array, int index)
{
    return QString::fromLatin1(array) + u'(' + QString::number(index) + u')';
}

void CheckNewElement(bool exists, int index)
{
    // The index is tested first: element 0 exists as the template, and asking to load it has to
    // give 340, not 360.
    if (index < 1) throw rt::Error(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
    if (exists) throw rt::Error(360, QStringLiteral("Object already loaded"));
}

void CopyPlace(QWidget* to, const QWidget* from)
{
    to->setGeometry(from->geometry());
    to->setFont(from->font());
    // Qt shows child widgets together with their parent unless they were hidden explicitly, so a
    // copy stays out of sight until its user shows it.
    to->setVisible(false);
}

} // namespace

frmDialog::frmDialog(QWidget* parent) : forms::Form(parent)
{
    // The substitute is registered before Build makes the label whose definition names that font.
    SubstituteDesignFont();
    Build(Window, Controls);
    Bind(CMD_dialog, "CMD_dialog");
    Bind(TXT_dialog, "TXT_dialog");
    Bind(LAB_dialog, "LAB_dialog");
    Bind(LINE_dialog, "LINE_dialog");
    LAB_dialog[0]->SetAutoSize(true);
}

void frmDialog::Load_CMD_dialog(int Index)
{
    CheckNewElement(CMD_dialog.Exists(Index), Index);
    const forms::CommandButton* model = CMD_dialog[0];
    auto* b = new forms::CommandButton(model->Caption(), this);
    // In a Qt dialog an auto-default button can answer Enter pressed in another control; here
    // Enter in a box belongs to TXT_dialog_KeyPress.
    b->setAutoDefault(false);
    b->setObjectName(ElementName("CMD_dialog", Index));
    CopyPlace(b, model);
    // The captured form pointer stays valid because the form is the button's parent and deletes
    // it.
    b->Click = [this, Index] { CMD_dialog_Click(Index); };
    WatchKeys(b, true, Index);
    CMD_dialog.Load(Index, b);
}

void frmDialog::Load_TXT_dialog(int Index)
{
    CheckNewElement(TXT_dialog.Exists(Index), Index);
    const forms::TextBox* model = TXT_dialog[0];
    auto* t = new forms::TextBox(this);
    t->setObjectName(ElementName("TXT_dialog", Index));
    t->SetText(model->Text());
    CopyPlace(t, model);
    t->KeyPress = [this, Index](int& k) { TXT_dialog_KeyPress(Index, k); };
    WatchKeys(t, false, Index);
    TXT_dialog.Load(Index, t);
}

void frmDialog::Load_LAB_dialog(int Index)
{
    CheckNewElement(LAB_dialog.Exists(Index), Index);
    const forms::Label* model = LAB_dialog[0];
    auto* l = new forms::Label(QString(), this);
    l->setObjectName(ElementName("LAB_dialog", Index));
    CopyPlace(l, model);
    l->SetAutoSize(model->AutoSize());
    l->SetCaption(model->Caption());
    LAB_dialog.Load(Index, l);
}

void frmDialog::WatchKeys(QWidget* control, bool isButton, int Index)
{
    KeyWatch::Handler down, up;
    std::function<void(int&)> press;
    if (isButton) {
        down = [this, Index](int& code, int shift) { CMD_dialog_KeyDown(Index, code, shift); };
        up = [this, Index](int& code, int shift) { CMD_dialog_KeyUp(Index, code, shift); };
        press = [this, Index](int& ascii) { CMD_dialog_KeyPress(Index, ascii); };
    } else {
        down = [this, Index](int& code, int shift) { TXT_dialog_KeyDown(Index, code, shift); };
        up = [this, Index](int& code, int shift) { TXT_dialog_KeyUp(Index, code, shift); };
    }
    // The control is the filter's parent, so the filter is deleted with it and needs no other
    // owner.
    control->installEventFilter(new KeyWatch(control, std::move(down), std::move(up), std::move(press)));
}

// --- results ---------------------------------------------------------------------------

void frmDialog::TakeTexts()
{
    const int n = std::max(0, BoxCount());
    // One entry more than the highest index, so that box i lands in element i. With boxes 1 and 3
    // loaded there are four entries, and element 2 stays empty.
    std::vector<QString> texts(size_t(n) + 1);
    for (int i = 1; i <= n; ++i)
        if (TXT_dialog.Exists(i)) texts[size_t(i)] = rt::RTrim(TXT_dialog[i]->Text());
    rText = std::move(texts);
}

void frmDialog::Close()
{
    // The form is hidden only when Unload answers true. It is not deleted here, so the result
    // fields can still be read.
    if (Unload()) Hide();
}

// --- handlers --------------------------------------------------------------------------

void frmDialog::CMD_dialog_Click(int Index)
{
    const QString caption = rt::UCase(rt::Trim(CMD_dialog[Index]->Caption()));
    // Flags of an earlier click are cleared first, so at most one is set afterwards. Each branch
    // sets its results before Close, because the caller reads them once the form has closed.
    fPgUp = false;
    fPgDn = false;
    fOk = false;
    if (caption == QStringLiteral("OK") || caption == QStringLiteral("ΟΚ")) {   // Latin, or Greek omicron kappa
        TakeTexts();
        fOk = true;
        Close();
    } else if (caption == QStringLiteral("CANCEL") || caption == QStringLiteral("ESC")) {
        Close();
    } else if (caption == QStringLiteral("PGDN")) {
        fPgDn = true;
        Close();
    } else if (caption == QStringLiteral("PGUP")) {
        fPgUp = true;
        Close();
    }
}

void frmDialog::CMD_dialog_KeyPress(int, int& KeyAscii)
{
    if (KeyAscii != 27) return;
    KeyAscii = 0;
    fOk = false;
    Close();
}

void frmDialog::TXT_dialog_KeyPress(int, int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        // BoxCount is the highest loaded index, not a tally: a form whose only box had index 2
        // would move the focus instead of closing.
        if (BoxCount() == 1) {
            TakeTexts();
            fOk = true;
            Close();
        } else {
            focusNextPrevChild(true);
        }
    } else if (KeyAscii == 27) {
        KeyAscii = 0;
        fOk = false;
        Close();
    }
}

// Both the press and the release of an arrow are taken from the control;
// only the press moves the focus, so that one press moves one control.
void frmDialog::ArrowKey(int& KeyCode, int Shift, bool down)
{
    // A modified arrow keeps its code, so Shift+Up still reaches the control.
    if (Shift != 0 || (KeyCode != KeyUp && KeyCode != KeyDown)) return;
    const bool next = KeyCode == KeyDown;
    // Cleared after next is worked out from it; KeyWatch sees the 0 and stops the key.
    KeyCode = 0;
    if (down) focusNextPrevChild(next);
}

void frmDialog::CMD_dialog_KeyDown(int, int& KeyCode, int Shift) { ArrowKey(KeyCode, Shift, true); }
void frmDialog::CMD_dialog_KeyUp(int, int& KeyCode, int Shift) { ArrowKey(KeyCode, Shift, false); }
void frmDialog::TXT_dialog_KeyDown(int, int& KeyCode, int Shift) { ArrowKey(KeyCode, Shift, true); }
void frmDialog::TXT_dialog_KeyUp(int, int& KeyCode, int Shift) { ArrowKey(KeyCode, Shift, false); }
