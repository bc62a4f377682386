/*
 * Builds two property pages, one that edits eleven pen settings of the selected control and one
 * that shows a title with two clickable address lines. The settings page is driven by tables that
 * share one row index: RowControl picks the widget, Captions the label and PropertyNames the
 * property, so a row has to be added or moved in all of them together. SelectionChanged carries
 * the property values into the boxes, edits mark the page as changed, and ApplyChanges writes the
 * boxes back. The colour preview takes its palette from the current control's settings store,
 * while the values are read from and written to the first selected object.
 */
#include "control/common/PropPages.h"
#include "control/common/LibApi.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/runtime/Runtime.h"
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <cmath>
#include <functional>

namespace {

// The settings store of the control that is current: the page belongs to
// no control's objects, it shows the one that had the focus last.
cKeloProp* CurrentProp()
{
    const KeloParts* parts = prgGlobals::CurrentParts();
    // Null when there is no current control, so callers test the result before use.
    return parts ? parts->KeloProp : nullptr;
}

// Twips of the page's layout to pixels.
int Px(int twips) { return twips / 15; }

// The edit control of each row: a list (its number) or a text box (minus its number).
constexpr std::array<int, 11> RowControl = {1, 2, 3, 4, 5, -1, -2, 6, -3, -4, -5};
// Same order as RowControl: the sixth caption belongs to entry -1, the first text box, and the
// eighth to entry 6, the last list.
constexpr std::array<const char*, 11> Captions = {"PenLayer",      "PenColor",     "PenWidth",
                                                  "PenLineStyle",  "PenPointStyle", "Pen3DElevetion",
                                                  "Pen3DHeight",   "PenFontNumber", "PenFontScale",
                                                  "PenLineStyleScale", "PenPointRadius"};
// The first number of each list; all end at 255.
constexpr std::array<int, 6> ListFrom = {0, 0, 1, 0, 0, 1};

// A number as an Integer (round half to even); false outside its range.
bool ToInteger(double v, int& out)
{
    const double r = std::nearbyint(v);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The test follows the rounding: 32767.4 becomes 32767 and passes, 32767.6 becomes 32768 and
    // does not.
    if (!(r >= -32768 && r <= 32767)) return false;
    out = int(r);
    return true;
}

// Calls the action on a left click released over the widget.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            action_();
        // The event is passed on after the action, so the watched widget still gets its own
        // handling of it.
        return QObject::eventFilter(watched, e);
    }
private:
    std::function<void()> action_;
};

} // namespace

const std::array<const char*, 11>& PropPagSet::PropertyNames()
{
    // Static, because callers receive a reference that has to outlive the call.
    static const std::array<const char*, 11> names = {"PenLayer",       "pencolor",      "PenWidth",
                                                      "PenLineStyle",   "PenPointStyle", "Pen3DElevetion",
                                                      "Pen3DHeight",    "PenFontNumber", "PenFontScale",
                                                      "PenLineStyleScale", "PenPointRadius"};
    return names;
}

PropPagSet::PropPagSet(QWidget* parent) : forms::PropertyPage(QStringLiteral("Set"), parent)
{
    resize(Px(5175), Px(4155));
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    for (size_t row = 0; row < RowControl.size(); ++row) {
        // Rows are 360 twips apart from 120: row 1 starts at 480 twips, which is pixel 32.
        const int top = Px(120 + 360 * int(row));
        auto* caption = new forms::Label(QString::fromLatin1(Captions[row]), this);
        caption->setFont(bold);
        caption->setGeometry(Px(120), top, Px(1815), Px(315));
        // The sign picks the widget kind and the magnitude its number from 1: 6 goes to
        // combos_[5], -1 to texts_[0].
        const int n = RowControl[row];
        QWidget* edit = nullptr;
        if (n > 0) {
            auto* combo = new forms::ComboBox(forms::ComboBox::DropDown, this);
            combos_[size_t(n - 1)] = combo;
            edit = combo;
        } else {
            auto* text = new forms::TextBox(this);
            texts_[size_t(-n - 1)] = text;
            text->Change = [this, text] {
                const QString t = rt::Trim(text->Text()); // blanks only: a tab is no number character
                // Blank text does not mark the page. Characters are tested one by one and not as a
                // whole number, so a lone "-" while typing counts as a change.
                bool digits = !t.isEmpty();
                for (QChar c : t)
                    digits = digits && QStringLiteral("0123456789.+-").contains(c);
                if (digits) SetChanged(true);
            };
            edit = text;
        }
        edit->setGeometry(Px(1800), top, Px(855), Px(315));
    }
    preview_ = new forms::PictureBox(this);
    // The top of 480 twips is that of row 1, so the preview stands beside the PenColor list. It
    // has to exist before the Recolour call at the end of the constructor.
    preview_->setGeometry(Px(2880), Px(480), Px(615), Px(315));
    for (size_t i = 0; i < combos_.size(); ++i) {
        forms::ComboBox* combo = combos_[i];
        for (int v = ListFrom[i]; v <= 255; ++v)
            combo->AddItem(QString::number(v));
        // List 1 is PenColor, the one list whose choice also repaints the preview.
        if (i == 1)
            combo->Click = [this, combo] {
                int index = 0;
                // Text outside the Integer range leaves the preview as it is, but the page is
                // still marked as changed.
                if (ToInteger(rt::Val(combo->Text()), index)) Recolour(index);
                SetChanged(true);
            };
        else
            combo->Click = [this] { SetChanged(true); };
    }
    // The pen colour of the current control instance.
    if (const cKeloProp* prop = CurrentProp())
        Recolour(prop->ColorPenIndex());
}

void PropPagSet::Recolour(int index)
{
    cKeloProp* prop = CurrentProp();
    if (!prop) return;
    // The preview shows the plain palette colour, not one adjusted to the
    // drawing's background.
    const KeloBool check = prop->CheckBackColorOn();
    // The flag belongs to the control's shared settings, not to this page, so it is switched off
    // just for the palette lookup and then put back to the value saved above.
    prop->CheckBackColorOn(0);
    const int32_t colour = prop->GetPalColorHdc(int16_t(index));
    prop->CheckBackColorOn(check);
    preview_->SetBackColor(colour);
    preview_->Cls();
}

QString PropPagSet::RowText(size_t row) const
{
    const int n = RowControl[row];
    return n > 0 ? combos_[size_t(n - 1)]->Text() : texts_[size_t(-n - 1)]->Text();
}

void PropPagSet::SetRowText(size_t row, const QString& text)
{
    const int n = RowControl[row];
    if (n > 0)
        combos_[size_t(n - 1)]->SetText(text);
    else
        texts_[size_t(-n - 1)]->SetText(text);
}

void PropPagSet::ValidateText(int n)
{
    if (n >= 1 && n <= 3) SetChanged(true);
}

void PropPagSet::SelectionChanged()
{
    forms::PropertyObject* control = FirstSelected();
    // With nothing selected the boxes keep their contents.
    if (!control) return;
    for (size_t row = 0; row < RowControl.size(); ++row) {
        // The try stands inside the loop so that one unreadable property does not keep the
        // remaining rows from being filled.
        try {
            SetRowText(row, control->Property(QString::fromLatin1(PropertyNames()[row])).toText());
        } catch (const rt::Error&) {
            // A property that cannot be read leaves its box as it was.
        }
    }
}

void PropPagSet::ApplyChanges()
{
    forms::PropertyObject* control = FirstSelected();
    if (!control) return;
    // All eleven rows are written in table order, whether edited or not.
    for (size_t row = 0; row < RowControl.size(); ++row) {
        QString text = RowText(row);
        // Val reads a full stop as the decimal sign, so "0,5" has to become "0.5" or the part
        // after the comma would be lost.
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        control->SetProperty(QString::fromLatin1(PropertyNames()[row]), rt::Variant(rt::Val(text)));
    }
    QString colour = combos_[1]->Text();
    int index = 0;
    // The preview follows the text just applied; the value is not read back from the control.
    if (ToInteger(rt::Val(colour.replace(QLatin1Char(','), QLatin1Char('.'))), index)) Recolour(index);
}

QString PropPagAbout::WebAddress() { return QStringLiteral("https://tavlora.example/kelo"); }
QString PropPagAbout::MailAddress() { return QStringLiteral("kelo@tavlora.example"); }

PropPagAbout::PropPagAbout(QWidget* parent) : forms::PropertyPage(QStringLiteral("About"), parent)
{
    resize(Px(6315), Px(3795));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(Px(120), Px(120), Px(6075), Px(3555));
    auto* title = new forms::Label(QStringLiteral("Kelo drawing control 1.0"), frame);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(13.5);
    title->setFont(titleFont);
    title->SetAlignment(2);
    title->setGeometry(Px(120), Px(240), Px(5835), Px(480));
    auto* line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(Px(120), Px(780), Px(5835), Px(30));
    auto* text = new forms::Label(QStringLiteral("Drawing, measuring and printing for Tavlora."), frame);
    text->SetAlignment(2);
    text->setGeometry(Px(120), Px(960), Px(5835), Px(600));
    // Builds one caption and address pair; top is in twips, so 2400 puts the pair at pixel 160 of
    // the frame. Both labels are children of the frame and are deleted with it.
    const auto link = [frame](const QString& caption, const QString& address, int top,
                              std::function<void()> click) {
        auto* label = new forms::Label(caption, frame);
        label->setGeometry(Px(240), Px(top), Px(1000), Px(300));
        auto* value = new forms::Label(address, frame);
        QFont f = value->font();
        f.setUnderline(true);
        value->setFont(f);
        QPalette p = value->palette();
        p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::Highlight));
        value->setPalette(p);
        value->setCursor(Qt::UpArrowCursor);
        value->setGeometry(Px(1300), Px(top), Px(4500), Px(300));
        // installEventFilter takes no ownership, so the filter is made a child of the label it
        // watches and goes away with it.
        value->installEventFilter(new ClickFilter(value, std::move(click)));
        return value;
    };
    // The action keeps a plain pointer to this page, which works because the label holding it is a
    // descendant of the page.
    web_ = link(QStringLiteral("WEB:"), WebAddress(), 2400, [this] { ClickWeb(); });
    mail_ = link(QStringLiteral("e-mail:"), MailAddress(), 2880, [this] { ClickMail(); });
}

void PropPagAbout::ClickWeb()
{
    // Override cursors form a stack, so each set needs its matching restore, or the wait cursor
    // would stay on for the whole application.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    LibApi::OpenDocument(WebAddress().toStdString());
    QGuiApplication::restoreOverrideCursor();
}

void PropPagAbout::ClickMail()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Just the address is filled in; the other four arguments are passed empty.
    LibApi::OpenMailTo(MailAddress().toStdString(), {}, {}, {}, {});
    QGuiApplication::restoreOverrideCursor();
}
