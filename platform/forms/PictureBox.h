#pragma once
// A picture box: a surface with a back colour (0x00BBGGRR) and, optionally,
// a picture drawn at its top-left corner at its own size. A click raises
// Click.
#include "platform/forms/Controls.h"
#include <QFrame>
#include <QImage>

namespace forms {

class PictureBox : public ControlOf<QFrame> {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    long BackColor() const { return back_; }
    void SetBackColor(long bgr);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);

    std::function<void()> Click;

    // Test support: a click as the user makes it.
    void ClickBox();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    long back_ = 0xFFFFFF;
    QImage picture_;
};

} // namespace forms
