#include "platform/forms/PictureBox.h"
#include <QMouseEvent>
#include <QPainter>

namespace forms {

PictureBox::PictureBox(QWidget* parent) : ControlOf<QFrame>(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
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
        if (!picture_.isNull()) p.drawImage(contentsRect().topLeft(), picture_);
    }
    QFrame::paintEvent(e);
}

} // namespace forms
