#pragma once
// The ruler beside the drawing control, one across the window above it and
// one down its left side: a scale of the visible window in drawing units
// and a mark at the cursor. The window tells it what to show through the
// four operations below; the scale's step is the same on both rulers
// because the window gives both the larger of their two steps.
#include <QWidget>

namespace ruzadu {

class KeloRuler : public QWidget {
public:
    explicit KeloRuler(Qt::Orientation orientation, QWidget* parent = nullptr);
    Qt::Orientation Orientation() const { return orientation_; }

    // The spacing of scale marks for the visible window: 1, 2 or 5 times a
    // power of ten drawing units, the smallest that keeps marks along this
    // ruler's length (x for the horizontal, y for the vertical one) at
    // least MinMarkPixels apart.
    float ScaleStep(float xMin, float yMin, float xMax, float yMax) const;
    // Draws marks every Step drawing units, numbered, for the window.
    void DrawScale(float xMin, float yMin, float xMax, float yMax, float Step);
    // Marks the cursor at the drawing control's pixel xL (horizontal ruler)
    // or yL (vertical ruler).
    void ShowCursorMarker(int xL, int yL);
    void HideCursorMarker();

    // What the ruler shows: the step of its last scale (0 before the
    // first), and the cursor's mark (-1 when hidden).
    float Step() const { return step_; }
    int Marker() const { return marker_; }

    static constexpr int MinMarkPixels = 40;

    // The number written at a mark: up to three decimals, a whole number
    // without its decimal comma.
    static QString Label(double value, double step);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // The ruler's length in pixels along its scale, at least 1.
    int Length() const;
    Qt::Orientation orientation_;
    float from_ = 0, to_ = 0, step_ = 0;
    int marker_ = -1;
};

} // namespace ruzadu
