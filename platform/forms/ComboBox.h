#pragma once
// The runtime's combo box in its two styles: 0, a drop-down whose text the
// user may also type, and 2, a drop-down list that only chooses. ListIndex is
// -1 while nothing is chosen. Setting ListIndex from code raises Click, as
// the runtime did; the forms that must stay quiet hold their hourglass guard.
#include "platform/forms/Controls.h"
#include <QComboBox>

namespace forms {

class ComboBox : public ControlOf<QComboBox> {
    Q_OBJECT
public:
    enum Style { DropDown = 0, DropDownList = 2 };
    explicit ComboBox(int style = DropDownList, QWidget* parent = nullptr);
    int Style() const { return style_; }

    void AddItem(const QString& text, int index = -1);   // -1 appends
    void RemoveItem(int index);            // error 5 outside the list
    void Clear();                          // no entries, nothing chosen, empty text
    int ListCount() const { return count(); }
    QString List(int index) const;         // "" outside the list
    long ItemData(int index) const;        // error 381 outside the list
    void SetItemData(int index, long data);   // error 381 outside the list
    int ListIndex() const { return currentIndex(); }
    // -1 chooses nothing (style 2 shows no text). Raises Click for an entry,
    // also when it was already chosen. Error 380 outside -1 .. ListCount - 1.
    void SetListIndex(int index);
    QString Text() const;
    // Style 0: the typed text (raises Change). Style 2: chooses the entry of
    // that text without regard to case (Click as SetListIndex), error 383
    // when there is none.
    void SetText(const QString& s);

    std::function<void()> Click;           // an entry chosen by the user or by code
    std::function<void()> Change;          // style 0: the text typed or set changed
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int& KeyAscii)> KeyPress;   // Enter; style 0 also its typed characters

    // Test support: the user chooses an entry from the list (Click).
    void ChooseItem(int index);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SelectQuietly(int index);
    int style_;
    bool quiet_ = false;
};

} // namespace forms
