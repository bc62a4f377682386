#pragma once
// The up-down arrows: a value between Min and Max that the two arrows step
// by one; with a buddy text box, every change of the value is written into
// the box as a whole number, and the arrows step from the box's number when
// it holds a whole one.
#include "platform/forms/Controls.h"
#include <QWidget>

class QToolButton;

namespace forms {

class TextBox;

class UpDown : public ControlOf<QWidget> {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    int Value() const { return value_; }
    // Taken into Min..Max; raises Change when the value moves.
    void SetValue(int v);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetMin(int v);
    void SetMax(int v);
    TextBox* Buddy() const { return buddy_; }
    void SetBuddy(TextBox* box);
    // The arrows as the user presses them.
    void Up() { Step(1); }
    void Down() { Step(-1); }
    std::function<void()> Change;

private:
    void Step(int by);
    int value_ = 0, min_ = 0, max_ = 10;
    TextBox* buddy_ = nullptr;
};

} // namespace forms
