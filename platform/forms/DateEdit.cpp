/*
 * Couples a line edit and an arrow button that opens a calendar around one QDate, which is the
 * value; the text is its picture. Typed text reaches the date through Take, on Enter or when the
 * box loses focus, while a calendar pick goes through PickDate to SetValue. Both routes compare
 * the new date with the old one and raise DateChanged after the date is stored, so a handler
 * already reads the new value. A null date stands for Empty and raises nothing.
 */
#include "platform/forms/DateEdit.h"
#include "platform/runtime/Runtime.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace forms {

DateEdit::DateEdit(QWidget* parent)
    : ControlOf<QWidget>(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    edit_->setMaxLength(8);                // "dd-mm-yy"
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QToolButton::clicked, this, [this] { OpenCalendar(); });
}

rt::Variant DateEdit::Value() const
{
    return date_.isValid() ? rt::Variant(QDateTime(date_, QTime(0, 0))) : rt::Variant();
}

void DateEdit::SetValue(const rt::Variant& v)
{
    // The date is read into a local first: when toDate throws, the old date and the shown text
    // stay as they were. The time of day is dropped, so 09:00 and 14:30 of one day count as the
    // same value.
    QDate d;
    if (v.type() == rt::Variant::Type::Date) {
        d = v.rawDate().date();
    } else if (!v.isEmpty() && !v.isNull() && !(v.type() == rt::Variant::Type::String && v.toString().trimmed().isEmpty())) {
        d = v.toDate().date();             // error 13 when it is no date
    }
    const bool changed = d != date_;
    date_ = d;
    Show();
    if (changed && date_.isValid()) Raise(this, "DateChanged", DateChanged);
}

QString DateEdit::Text() const { return edit_->text(); }

void DateEdit::Show()
{
    edit_->setText(date_.isValid() ? rt::Format(QDateTime(date_, QTime(0, 0)), QStringLiteral("dd-mm-yy")) : QString());
}

void DateEdit::Take()
{
    const QString typed = edit_->text().trimmed();
    QDate d;
    // Text that is no date leaves d null, which empties the value without raising an event.
    if (!typed.isEmpty() && rt::IsDate(typed)) d = rt::CDate(typed).date();
    const bool changed = d != date_;
    date_ = d;
    // A date is shown in the box's own form; text that is no date stays as
    // typed so the user sees what was refused.
    if (date_.isValid()) Show();
    if (changed && date_.isValid()) Raise(this, "DateChanged", DateChanged);
}

void DateEdit::OpenCalendar()
{
    QMenu popup(this);
    auto* calendar = new QCalendarWidget(&popup);
    calendar->setFirstDayOfWeek(Qt::Monday);
    if (date_.isValid()) calendar->setSelectedDate(date_);
    auto* action = new QWidgetAction(&popup);
    action->setDefaultWidget(calendar);
    popup.addAction(action);
    QDate picked;
    connect(calendar, &QCalendarWidget::clicked, &popup, [&](QDate d) { picked = d; popup.close(); });
    connect(calendar, &QCalendarWidget::activated, &popup, [&](QDate d) { picked = d; popup.close(); });
    popup.exec(mapToGlobal(QPoint(0, height())));
    // exec has returned by now, so a DateChanged handler runs outside the popup's own event loop.
    // A popup dismissed without a pick leaves picked null and the value alone.
    if (picked.isValid()) PickDate(picked);
}

void DateEdit::PickDate(const QDate& d)
{
    if (!d.isValid()) return;
    SetValue(rt::Variant(QDateTime(d, QTime(0, 0))));
}

void DateEdit::TypeText(const QString& s)
{
    edit_->setText(s.left(8));
}

void DateEdit::Leave() { Take(); }

bool DateEdit::eventFilter(QObject* o, QEvent* e)
{
    if (o == edit_) {
        if (e->type() == QEvent::FocusIn && LeavesTheControl(static_cast<QFocusEvent*>(e))) {
            Raise(this, "GotFocus", GotFocus);
        } else if (e->type() == QEvent::FocusOut && LeavesTheControl(static_cast<QFocusEvent*>(e))) {
            Take();
            Raise(this, "LostFocus", LostFocus);
        } else if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Enter takes the date while the focus stays; with the text unchanged, the later
            // FocusOut finds the same date and raises no second DateChanged.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) Take();
        }
    }
    return ControlOf<QWidget>::eventFilter(o, e);
}

} // namespace forms
