#pragma once
// A timer control: while enabled, raises Timer every Interval milliseconds
// through the one event dispatcher, so that an error of its handler goes to
// the installed error handler and never on through Qt's event loop. An
// interval of 0 stops it, as the forms runtime's timer did.
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

namespace forms {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(const std::string& name, QObject* parent = nullptr);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    void SetInterval(int ms);

    std::function<void()> TimerEvent;

    // Test support: one tick now, as the running timer would raise it.
    void Fire();

private:
    void Apply();
    std::string what_;
    bool enabled_ = false;
    int interval_ = 0;
    QTimer timer_;
};

// A shape control: a circle (shape 3) or rectangle (0) filled solid with
// FillColor (0x00BBGGRR) when FillStyle is 0 (solid), else only outlined.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);
    int ShapeKind() const { return shape_; }
    void SetShape(int shape);
    long FillColor() const { return fill_; }
    void SetFillColor(long bgr);
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int shape_ = 3;
    long fill_ = 0x00FFFF;
    int fillStyle_ = 0;
};

} // namespace forms
