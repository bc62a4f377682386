#pragma once
// The MDI frame: a form whose child windows (forms of their own) live in
// its client area, opened maximized. The frame's menu bar shows the active
// child's menus, and the frame's own while no child is active. Bars are
// docked above and below the area. Files dropped on the frame arrive as a
// list through OLEDragDrop.
#include "platform/forms/Forms.h"
#include <QStringList>
#include <functional>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QVBoxLayout;

namespace forms {

class MdiForm : public Form {
    Q_OBJECT
public:
    explicit MdiForm(QWidget* parent = nullptr);

    // Docks a bar at the top (under the ones before) or at the bottom.
    // Called after Build.
    void AddTopBar(QWidget* bar);
    void AddBottomBar(QWidget* bar);

    // Takes a child form into the area, hidden; the frame owns it from now.
    void AddChild(Form* child);
    // Shows the child maximized and makes it the active one.
    void ShowChild(Form* child);
    // The active child; null when there is none.
    Form* ActiveForm() const { return active_; }
    std::vector<Form*> Children() const { return children_; }
    // Unloads the child (its Form_Unload may refuse: false); an unloaded
    // child leaves the area and is deleted later.
    bool UnloadChild(Form* child);
    // Unloads every child, the active one last; false as soon as one refuses.
    bool UnloadChildren();
    // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 arrange icons.
    void Arrange(int arrangement);

    // The list of files dropped on the frame (local paths, in order).
    std::function<void(const QStringList& Files)> OLEDragDrop;
    // What a drop of that file list does.
    void DropFiles(const QStringList& files);

    QMdiArea* Area() const { return area_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void Attach();
    void SetActive(Form* child);
    void ShowMenusOf(Form* child);
    QMdiSubWindow* WindowOf(Form* child) const;
    void Remove(Form* child);

    QMdiArea* area_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    int topBars_ = 0;
    bool attached_ = false;
    QList<QAction*> ownMenus_;
    std::vector<Form*> children_;          // by activation, the active one last
    Form* active_ = nullptr;
};

} // namespace forms
