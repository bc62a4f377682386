#pragma once
// A date editor: Value is a date or Empty. It shows the date as "dd-mm-yy";
// the user types the eight characters or picks from a calendar. DateChanged
// is the editor's event 17: raised once a date is taken, that is picked,
// typed and left, or set by the program. A text that is no date leaves the
// value Empty when the box is left.
#include "platform/forms/Controls.h"
#include "platform/runtime/Variant.h"
#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace forms {

class DateEdit : public ControlOf<QWidget> {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    rt::Variant Value() const;             // a date, or Empty
    // A date, a text that reads as one (day first), or Empty/Null/"" to clear.
    // A date raises DateChanged; error 13 for a text that is no date.
    void SetValue(const rt::Variant& v);
    QString Text() const;                  // as shown, "dd-mm-yy"

    std::function<void()> DateChanged;     // event 17
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

    // Test support: types a text into the box as the user would (up to eight
    // characters), leaves it, or picks a date from the calendar.
    void TypeText(const QString& s);
    void Leave();
    void PickDate(const QDate& d);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Take();                           // reads the typed text when the box is left
    void Show();
    void OpenCalendar();
    QLineEdit* edit_;
    QToolButton* button_;
    QDate date_;                           // null: Empty
};

} // namespace forms
