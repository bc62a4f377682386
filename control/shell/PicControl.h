// The magnifier lens control as the shell holds it: element 0 of the
// control array PicControl, a hidden child keeping the members the shell
// sets and raising its two events. A stand-in until the lens picture
// control itself is built; it draws nothing.
#pragma once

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

    // A mouse button on the lens: button, shift, position in pixels.
    std::function<void(int16_t& Button, int16_t& Shift, float& X, float& Y)> PicMouseButton;
    // The lens asks the drawing to show another window.
    std::function<void(float& xMin, float& yMin, float& xMax, float& yMax)> PicGotoZoom;

    void RaisePicMouseButton(int16_t& Button, int16_t& Shift, float& X, float& Y)
    {
        if (PicMouseButton)
            PicMouseButton(Button, Shift, X, Y);
    }
    void RaisePicGotoZoom(float& xMin, float& yMin, float& xMax, float& yMax)
    {
        if (PicGotoZoom)
            PicGotoZoom(xMin, yMin, xMax, yMax);
    }
};
