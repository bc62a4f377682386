#pragma once
// A colour box: a swatch of one colour (0x00BBGGRR, as the runtime kept
// colours). A click opens the colour dialog (forms::ChooseColour, which tests
// script); when the user picks another colour the box takes it and raises
// Change. Setting the colour from the program raises nothing.
#include "platform/forms/Controls.h"
#include <QAbstractButton>

namespace forms {

class ColourBox : public ControlOf<QAbstractButton> {
    Q_OBJECT
public:
    explicit ColourBox(QWidget* parent = nullptr);
    long Color() const { return colour_; }
    void SetColor(long bgr);

    std::function<void()> Change;

protected:
    void paintEvent(QPaintEvent* e) override;
    QSize sizeHint() const override { return QSize(40, 20); }

private:
    void Pick();
    long colour_ = 0;
};

} // namespace forms
