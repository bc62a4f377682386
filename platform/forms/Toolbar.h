#pragma once
// The toolbar: buttons addressed by key, each with its tooltip and picture
// (from the image list, by number), separators between them, and one
// ButtonClick event that tells which button was pressed.
#include <QAction>
#include <QToolBar>
#include <functional>
#include <vector>

namespace forms {

class ImageList;

class ToolButton : public QAction {
    Q_OBJECT
public:
    ToolButton(const QString& key, QObject* parent) : QAction(parent), key_(key) {}
    QString Key() const { return key_; }
    QString ToolTipText() const { return toolTip(); }
    void SetToolTipText(const QString& text) { setToolTip(text); }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { setEnabled(on); }
    bool Visible() const { return isVisible(); }
    void SetVisible(bool on) { setVisible(on); }
private:
    QString key_;
};

class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget* parent = nullptr);
    // The pictures of the buttons, by number.
    void SetImageList(const ImageList* images) { images_ = images; }
    // Adds a button at the end: picture 0 for none, else that picture of
    // the image list. A key already taken raises error 35602.
    ToolButton* AddButton(const QString& key, const QString& toolTip, int image);
    void AddSeparator();
    // The button with that key; error 35601 ("Element not found") when none has it.
    ToolButton* Buttons(const QString& key) const;
    int Count() const { return int(buttons_.size()); }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool on) { setVisible(on); }
    // Height in twips (the bar keeps it).
    void SetHeight(int twips);
    // Raised with the button the user pressed.
    std::function<void(ToolButton& Button)> ButtonClick;
    // The widget that shows a button (for tests that click it).
    QWidget* ButtonWidget(const QString& key) const;
private:
    const ImageList* images_ = nullptr;
    std::vector<ToolButton*> buttons_;
};

} // namespace forms
