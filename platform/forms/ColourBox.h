#pragma once
// A colour box: a swatch of one colour (0x00BBGGRR, as the runtime kept
// colours). A click opens the colour dialog (forms::ChooseColour, which tests
// script); the user may also type the colour through the edit mask
// "&H>AAAAAAAA&": up to eight hexadecimal digits (capitals), taken with Enter
// or when the box is left. A colour the user picks or types raises Change;
// ColorChanged (the editor's event 17) follows every new colour, also one
// set by the program.
#include "platform/forms/Controls.h"
#include <QAbstractButton>

namespace forms {

class ColourBox : public ControlOf<QAbstractButton> {
    Q_OBJECT
public:
    explicit ColourBox(QWidget* parent = nullptr);
    long Color() const { return colour_; }
    void SetColor(long bgr);
    // What the mask shows while the user types: "&H" + the digits + "&";
    // empty when nothing is being typed.
    QString Text() const;

    std::function<void()> Change;
    std::function<void()> ColorChanged;    // event 17

    // Test support: types into the mask as the user would (the literals
    // "&H" and "&" may be given or left out), and leaves the box.
    void TypeText(const QString& s);
    void Leave() { Take(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    QSize sizeHint() const override { return QSize(40, 20); }

private:
    void Pick();
    void Take();                           // the typed digits become the colour
    void Store(long bgr, bool byUser);
    long colour_ = 0;
    QString typed_;                        // the mask's eight places, as typed
    bool typing_ = false;
};

} // namespace forms
