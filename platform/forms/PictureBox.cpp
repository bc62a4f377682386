#include "platform/forms/PictureBox.h"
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
    return contentsRect().width() * (scaleMode_ == 1 ? 15.0 : 1.0);
}

double PictureBox::ScaleHeight() const
{
    return contentsRect().height() * (scaleMode_ == 1 ? 15.0 : 1.0);
}

void PictureBox::Cls()
{
    if (dc_) gdi::DeleteDC(dc_);
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    dc_ = gdi::CreateImageDC(size.width(), size.height(), gdi::COLORREF(back_));
    if (dc_ && !picture_.isNull()) {
        const gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(picture_);
        const gdi::HDC source = gdi::CreateCompatibleDC(0);
        const gdi::HGDIOBJ old = gdi::SelectObject(source, bitmap);
        gdi::BitBlt(dc_, 0, 0, picture_.width(), picture_.height(), source, 0, 0, gdi::SRCCOPY);
        gdi::SelectObject(source, old);
        gdi::DeleteDC(source);
        gdi::DeleteObject(bitmap);
    }
    update();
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

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) ClickBox();
    QFrame::mouseReleaseEvent(e);
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        p.fillRect(contentsRect(), QColor(int(back_ & 0xFF), int((back_ >> 8) & 0xFF), int((back_ >> 16) & 0xFF)));
        if (dc_)
            p.drawImage(contentsRect().topLeft(), gdi::ImageOf(dc_));
        else if (!picture_.isNull())
            p.drawImage(contentsRect().topLeft(), picture_);
    }
    QFrame::paintEvent(e);
}

} // namespace forms
