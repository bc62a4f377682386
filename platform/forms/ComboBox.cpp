/*
 * Wraps Qt's combo box so that its entries, choice and events follow the runtime's rules. Changes
 * made by the program go through members that set quiet_ while they touch the Qt box, which keeps
 * the activated handler from raising Click; members that owe a Click or Change raise it themselves
 * afterwards. Style 0 has a line edit that holds the text, while style 2 has none, so lineEdit()
 * is used only after a check of style_.
 */
#include "platform/forms/ComboBox.h"
#include "platform/runtime/Runtime.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace forms {

// Any style other than 0 becomes 2.
ComboBox::ComboBox(int style, QWidget* parent) : ControlOf<QComboBox>(parent), style_(style == DropDown ? 0 : 2)
{
    setEditable(style_ == DropDown);
    if (style_ == DropDown) {
        // Typed text chooses no entry by itself: the runtime's drop-down kept
        // ListIndex where the user's choice left it and only changed the text.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        // textEdited reports the user's edits, not setText, so SetText has to raise Change itself.
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Raise(this, "Change", Change); });
    }
    // A choice from the list, by mouse or keys: Click, also for the entry
    // already chosen.
    connect(this, &QComboBox::activated, this, [this] {
        if (!quiet_) Raise(this, "Click", Click);
    });
    setCurrentIndex(-1);
}

void ComboBox::SelectQuietly(int index)
{
    quiet_ = true;
    setCurrentIndex(index);
    if (index < 0 && style_ == DropDown) lineEdit()->clear();
    quiet_ = false;
}

void ComboBox::AddItem(const QString& text, int index)
{
    // The choice and the typed text are read before the insertion, which may alter both in an
    // empty box.
    const int keep = currentIndex();
    const QString typed = style_ == DropDown ? lineEdit()->text() : QString();
    quiet_ = true;
    // A position past the end appends: 7 in a list of 3 becomes 3.
    if (index < 0 || index > count()) index = count();
    insertItem(index, text);
    // Qt chooses the first entry added to an empty box; the runtime's box
    // stays without a choice.
    if (keep < 0) {
        setCurrentIndex(-1);
        if (style_ == DropDown) lineEdit()->setText(typed);
    }
    quiet_ = false;
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count()) throw rt::Error(5);
    quiet_ = true;
    removeItem(index);
    quiet_ = false;
}

void ComboBox::Clear()
{
    quiet_ = true;
    clear();
    if (style_ == DropDown) lineEdit()->clear();
    quiet_ = false;
}

QString ComboBox::List(int index) const
{
    return index >= 0 && index < count() ? itemText(index) : QString();
}

long ComboBox::ItemData(int index) const
{
    if (index < 0 || index >= count()) throw rt::Error(381);
    return long(itemData(index).toLongLong());
}

void ComboBox::SetItemData(int index, long data)
{
    if (index < 0 || index >= count()) throw rt::Error(381);
    setItemData(index, qlonglong(data));
}

void ComboBox::SetListIndex(int index)
{
    if (index < -1 || index >= count()) throw rt::Error(380);
    // The entry is chosen before Click is raised, so the handler reads the new ListIndex. Index -1
    // clears the choice without a Click.
    SelectQuietly(index);
    if (index >= 0) Raise(this, "Click", Click);
}

QString ComboBox::Text() const
{
    if (style_ == DropDown) return lineEdit()->text();
    return currentIndex() >= 0 ? currentText() : QString();
}

void ComboBox::SetText(const QString& s)
{
    if (style_ == DropDown) {
        lineEdit()->setText(s);
        Raise(this, "Change", Change);
        return;
    }
    const int index = findText(s, Qt::MatchFixedString);   // without regard to case
    if (index < 0) throw rt::Error(383);
    SetListIndex(index);
}

void ComboBox::ChooseItem(int index)
{
    if (index < 0 || index >= count()) return;
    SelectQuietly(index);
    Raise(this, "Click", Click);
}

void ComboBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    // The same test serves both focus events, so a context menu or a change of window raises
    // neither GotFocus nor LostFocus.
    if (LeavesTheControl(e)) Raise(this, "GotFocus", GotFocus);
}

void ComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    if (LeavesTheControl(e)) Raise(this, "LostFocus", LostFocus);
}

void ComboBox::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    // Other keys, such as arrows and Backspace, skip the handler and go straight to Qt.
    if (KeyPress && t.size() == 1 && (t[0] == u'\r' || (style_ == DropDown && t[0].isPrint()))) {
        int ascii = KeyAsciiOf(t[0]);
        const int typed = ascii;
        const auto handler = KeyPress;
        Dispatch(EventName(this, "KeyPress").c_str(), [&] { handler(ascii); });
        if (ascii == 0) return;            // the handler ate the key
        // A replaced character is inserted here and the original key dropped: if the handler turns
        // 97 (a) into 65 (A), only A appears. In style 2 the original key goes on to Qt even when
        // the code was changed.
        if (ascii != typed && style_ == DropDown) {
            lineEdit()->insert(QString(CharOfKeyAscii(ascii)));   // raises Change as typing does
            return;
        }
    }
    QComboBox::keyPressEvent(e);
}

} // namespace forms
