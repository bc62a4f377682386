/*
 * The box draws from a memory DC, dc_, which hDC makes on first use and ResetImage replaces with
 * one of the current inner size, back colour and picture. A paint event first raises Paint, whose
 * handler draws into that image, and then copies the image to the screen. Without an image the
 * picture itself is drawn. Positions and sizes given to callers are measured from the inner
 * corner, in twips or pixels by the scale mode.
 */
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"
#include <QMouseEvent>
#include <QPainter>

namespace forms {

PictureBox::PictureBox(QWidget* parent) : ControlOf<QFrame>(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

PictureBox::~PictureBox()
{
    if (dc_) gdi::DeleteDC(dc_);
}

void PictureBox::SetScaleMode(int mode)
{
    if (mode != 1 && mode != 3) throw rt::Error(380);
    scaleMode_ = mode;
}

double PictureBox::ScaleWidth() const
{
    // An inner width of 200 pixels gives 3000 in mode 1 and 200 in mode 3.
    return contentsRect().width() * (scaleMode_ == 1 ? 15.0 : 1.0);
}

double PictureBox::ScaleHeight() const
{
    return contentsRect().height() * (scaleMode_ == 1 ? 15.0 : 1.0);
}

void PictureBox::Cls()
{
    ResetImage();
    update();
}

void PictureBox::ResetImage()
{
    // The old DC goes away here, so a value taken from hDC before must not be used after Cls or a
    // new Paint; ask hDC again.
    if (dc_) gdi::DeleteDC(dc_);
    // At least one pixel each way, so that a box collapsed to nothing still gets an image.
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    dc_ = gdi::CreateImageDC(size.width(), size.height(), gdi::COLORREF(back_));
    if (dc_ && !picture_.isNull()) {
        const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(picture_);
        const gdi::HDC source = gdi::CreateCompatibleDC(0);
        const gdi::HGDIOBJ old = gdi::SelectObject(source, bitmap);
        gdi::BitBlt(dc_, 0, 0, picture_.width(), picture_.height(), source, 0, 0, gdi::SRCCOPY);
        // The bitmap is taken out of the DC before either is deleted, as GDI does not delete a
        // bitmap that is still selected.
        gdi::SelectObject(source, old);
        gdi::DeleteDC(source);
        gdi::DeleteObject(bitmap);
    }
}

gdi::HDC PictureBox::hDC()
{
    if (!dc_) Cls();
    return dc_;
}

QImage PictureBox::Image() const
{
    return dc_ ? gdi::ImageOf(dc_) : QImage();
}

void PictureBox::SetBackColor(long bgr)
{
    // Only the low 24 bits are kept. An image that already exists keeps the colour it was cleared
    // to until ResetImage runs again.
    back_ = bgr & 0xFFFFFF;
    update();
}

void PictureBox::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PictureBox::ClickBox()
{
    if (const auto handler = Click) Dispatch(EventName(this, "Click").c_str(), handler);
}

void PictureBox::SetMousePointer(int pointer)
{
    mousePointer_ = pointer;
    if (pointer == 99 && !icon_.isNull()) setCursor(QCursor(icon_, 0, 0));
    else unsetCursor();
}

void PictureBox::SetMouseIcon(const QPixmap& icon)
{
    icon_ = icon;
    // Chooses the cursor again, so icon and pointer 99 may be set in either order.
    SetMousePointer(mousePointer_);
}

void PictureBox::RaisePaint()
{
    // Without a handler the image is left alone, which is what lets drawing through hDC stay. With
    // one, the image starts afresh at each paint and anything drawn outside Paint is lost.
    if (!Paint) return;
    ResetImage();
    Raise(this, "Paint", Paint);
}

void PictureBox::PaintNow()
{
    RaisePaint();
    update();
}

void PictureBox::ReleaseMouse(int button, int shift, double x, double y)
{
    if (const auto handler = MouseUp)
        Dispatch(EventName(this, "MouseUp").c_str(), [&] { handler(button, shift, x, y); });
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2
                     : e->button() == Qt::MiddleButton ? 4 : 0;
    const Qt::KeyboardModifiers m = e->modifiers();
    const int shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
    const double unit = scaleMode_ == 1 ? 15.0 : 1.0;
    // Measured from inside the frame: with a frame 1 pixel wide, a release at (11, 5) is (150, 60)
    // in twips.
    const QPointF at = e->position() - QPointF(contentsRect().topLeft());
    if (button) ReleaseMouse(button, shift, at.x() * unit, at.y() * unit);
    // Click comes after MouseUp, and only if the left button was let go over the box; MouseUp also
    // comes for a release outside it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) ClickBox();
    QFrame::mouseReleaseEvent(e);
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    // Raised before dc_ is looked at, since the handler's run replaces it.
    RaisePaint();
    {
        // The block ends this painter before QFrame paints, as a widget takes only one active
        // painter at a time.
        QPainter p(this);
        p.fillRect(contentsRect(), gdi::QtColour(static_cast<gdi::COLORREF>(back_)));
        if (dc_)
            p.drawImage(contentsRect().topLeft(), gdi::ImageOf(dc_));
        else if (!picture_.isNull())
            p.drawImage(contentsRect().topLeft(), picture_);
    }
    QFrame::paintEvent(e);
}

} // namespace forms
