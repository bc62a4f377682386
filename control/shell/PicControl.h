// The magnifier lens control as the shell holds it: an element of the
// control array PicControl (element 0 hidden from the start), keeping the
// members the shell sets and raising its two events. A stand-in until the
// lens control itself is built: it shows the sharp picture magnified by
// Magnify and reports a mouse button; the zoom request is raised by whoever
// drives it (RaisePicGotoZoom).
#pragma once

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cstdint>
#include <functional>

class PicControl : public QWidget {
    Q_OBJECT
public:
    explicit PicControl(QWidget* parent = nullptr) : QWidget(parent) { hide(); }

    int32_t scrollspeed = 10;
    int16_t borderstyle = 0;
    int16_t appearance = 0;
    float magnify = 1.5f;

    // The quick picture of the whole view and the sharp one, rendered at
    // MagnifyQualityScale.
    QImage PicAll;
    QImage Picture;
    float MagnifyQualityScale = 1.0f;
    int16_t MousePointer = 0;
    int32_t Magnify = 1;
    int16_t LenzSize = 1;
    int32_t BackColor = 0xFFFFFF;

    // The lens asks the drawing to show a rectangle (pixels of the control's
    // surface); a mouse button on the lens (Button 1, 2, 4; Shift 1, 2, 4).
    std::function<void(int32_t picX, int32_t picY, int32_t picWidth, int32_t picHeight)> PicGotoZoom;
    std::function<void(int16_t Button, int16_t Shift)> PicMouseButton;

    void RaisePicGotoZoom(int32_t picX, int32_t picY, int32_t picWidth, int32_t picHeight)
    {
        if (PicGotoZoom)
            PicGotoZoom(picX, picY, picWidth, picHeight);
    }
    void RaisePicMouseButton(int16_t Button, int16_t Shift)
    {
        if (PicMouseButton)
            PicMouseButton(Button, Shift);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(BackColor & 0xFF, (BackColor >> 8) & 0xFF, (BackColor >> 16) & 0xFF));
        if (Picture.isNull())
            return;
        // The sharp picture is MagnifyQualityScale times the surface; the
        // lens shows it Magnify times the surface.
        const double scale = Magnify / double(MagnifyQualityScale > 0 ? MagnifyQualityScale : 1.0f);
        p.scale(scale, scale);
        p.drawImage(0, 0, Picture);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        int16_t button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2
                       : e->button() == Qt::MiddleButton ? 4 : 0;
        const Qt::KeyboardModifiers m = e->modifiers();
        int16_t shift = static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) + (m & Qt::ControlModifier ? 2 : 0)
                                             + (m & Qt::AltModifier ? 4 : 0));
        RaisePicMouseButton(button, shift);
    }
};
