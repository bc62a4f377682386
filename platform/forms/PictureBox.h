#pragma once
// A picture box: a surface with a back colour (0x00BBGGRR) and, optionally,
// a picture drawn at its top-left corner at its own size. A click raises
// Click.
//
// Drawing that stays: hDC is a platform/gdi memory DC over the box's
// persistent image (Image), made at the inner size on first use with the
// back colour and the picture; the box shows that image once it exists.
// Cls makes it anew (at the current size). The scale: ScaleMode 1 twips
// (15 to a pixel) or 3 pixels; ScaleWidth/ScaleHeight are the inner size in
// that unit.
#include "platform/forms/Controls.h"
#include "platform/gdi/Gdi.h"
#include <QFrame>
#include <QImage>
#include <QPixmap>

namespace forms {

class PictureBox : public ControlOf<QFrame> {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    long BackColor() const { return back_; }
    void SetBackColor(long bgr);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);

    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int mode);           // 1 or 3; others refused (rt::Error 380)
    double ScaleWidth() const;
    double ScaleHeight() const;
    void Cls();
    gdi::HDC hDC();
    // The persistent image (a null image before hDC or Cls made one).
    QImage Image() const;
    QWidget* Parent() const { return parentWidget(); }
    ~PictureBox() override;

    // The mouse pointer: 0 the default, 99 the picture of MouseIcon.
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);
    void SetMouseIcon(const QPixmap& icon);

    std::function<void()> Click;
    // Raised when the box must be drawn, on a surface cleared to the back
    // colour: what the handler draws through hDC is what the box shows.
    std::function<void()> Paint;
    // A mouse button released over the box: the button (1 left, 2 right,
    // 4 middle), Shift (1 Shift, 2 Ctrl, 4 Alt) and the position in the
    // box's scale.
    std::function<void(int Button, int Shift, double X, double Y)> MouseUp;

    // Test support: a click as the user makes it.
    void ClickBox();
    // Test support: the box is drawn now (Paint raised, as on screen).
    void PaintNow();
    // Test support: a mouse button released at (x, y) in the box's scale.
    void ReleaseMouse(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ResetImage();
    void RaisePaint();
    long back_ = 0xFFFFFF;
    int mousePointer_ = 0;
    QPixmap icon_;
    QImage picture_;
    int scaleMode_ = 1;
    gdi::HDC dc_ = 0;
};

} // namespace forms
