/*
 * Runs a frame window whose child forms live in a QMdiArea between bars at the top and bottom.
 * Activation, whether from Qt's signal or from ShowChild, goes through SetActive, which swaps the
 * menus, reorders children_ and raises the child's Activate event. Closing goes through
 * eventFilter, where the child may refuse, and then through Remove, which picks a successor.
 * children_ runs from least to most recently active, and both the choice of successor and the
 * unload order rely on that.
 */
#include "platform/forms/MdiForm.h"
#include "platform/forms/Controls.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace forms {

MdiForm::MdiForm(QWidget* parent) : Form(parent)
{
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("MdiClient"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(area_, 1);
    setAcceptDrops(true);
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (!sub) return;                  // the frame lost the focus: the child stays active
        if (auto* child = qobject_cast<Form*>(sub->widget())) SetActive(child);
    });
}

// Runs once, at the first bar or child. ownMenus_ is a snapshot, so a menu added to the frame's
// bar later is lost when ShowMenusOf restores the list.
void MdiForm::Attach()
{
    if (attached_) return;
    attached_ = true;
    if (QMenuBar* bar = MenuBar()) {
        layout_->setMenuBar(bar);
        ownMenus_ = bar->actions();
    }
}

// Each top bar goes in below the earlier ones and above the area, whereas bottom bars are simply
// appended after it.
void MdiForm::AddTopBar(QWidget* bar)
{
    Attach();
    layout_->insertWidget(topBars_++, bar);
}

void MdiForm::AddBottomBar(QWidget* bar)
{
    Attach();
    layout_->addWidget(bar);
}

void MdiForm::AddChild(Form* child)
{
    Attach();
    // The child's menus show in the frame's bar while it is active.
    if (QMenuBar* bar = child->MenuBar()) bar->hide();
    QMdiSubWindow* sub = area_->addSubWindow(child);
    sub->hide();
    sub->installEventFilter(this);
    // At the front, because a child not yet activated counts as least recent; SetActive moves it
    // to the back.
    children_.insert(children_.begin(), child);
}

QMdiSubWindow* MdiForm::WindowOf(Form* child) const
{
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->widget() == child) return sub;
    return nullptr;
}

void MdiForm::ShowChild(Form* child)
{
    QMdiSubWindow* sub = WindowOf(child);
    if (!sub) return;
    child->show();
    sub->showMaximized();
    SetActive(child);
}

void MdiForm::ShowMenusOf(Form* child)
{
    QMenuBar* bar = MenuBar();
    if (!bar) return;
    const QList<QAction*> menus = child && child->MenuBar() ? child->MenuBar()->actions() : ownMenus_;
    // QMenuBar::clear takes the actions out without deleting them, so they can be shown again
    // later.
    bar->clear();
    bar->addActions(menus);
}

void MdiForm::SetActive(Form* child)
{
    if (child == active_) return;
    // Set before anything else: setActiveSubWindow below can emit subWindowActivated, which calls
    // SetActive again, and the check above then ends that inner call.
    active_ = child;
    ShowMenusOf(child);
    if (!child) return;
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    children_.push_back(child);
    if (QMdiSubWindow* sub = WindowOf(child); sub && area_->activeSubWindow() != sub && sub->isVisible())
        area_->setActiveSubWindow(sub);
    Dispatch(EventName(child, "Activate").c_str(), [child] { child->Form_Activate(); });
}

void MdiForm::Remove(Form* child)
{
    QMdiSubWindow* sub = WindowOf(child);
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    if (sub) {
        sub->removeEventFilter(this);
        area_->removeSubWindow(sub);
        sub->hide();
        // Deferred because Remove can run from inside this window's own close event.
        sub->deleteLater();
    }
    if (active_ == child) {
        active_ = nullptr;
        // The most recently active window that is shown takes over.
        Form* next = nullptr;
        // With A, B, C in children_ and C removed, B is tried first, then A; hidden ones are
        // passed over.
        for (auto it = children_.rbegin(); it != children_.rend() && !next; ++it)
            if (QMdiSubWindow* s = WindowOf(*it); s && s->isVisible()) next = *it;
        if (next) SetActive(next);
        else ShowMenusOf(nullptr);
    }
}

// Returning true keeps the subwindow's own close handling from running after the child has
// decided.
bool MdiForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        auto* sub = qobject_cast<QMdiSubWindow*>(watched);
        auto* child = sub ? qobject_cast<Form*>(sub->widget()) : nullptr;
        if (child) {
            // The child's own unload decides; an unloaded child leaves the area.
            if (!child->close()) {
                event->ignore();
                return true;
            }
            Remove(child);
            event->accept();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

bool MdiForm::UnloadChild(Form* child)
{
    QMdiSubWindow* sub = WindowOf(child);
    if (!sub) return true;
    // A close event starts out accepted, so it reads as refused only if the filter ignored it.
    // Handing it to the filter directly gives code and the title bar the same path.
    QCloseEvent e;
    eventFilter(sub, &e);
    return e.isAccepted();
}

bool MdiForm::UnloadChildren()
{
    // The others first, then the active one, as the frame's windows close.
    std::vector<Form*> order = children_;
    for (Form* child : order)
        if (!UnloadChild(child)) return false;
    return true;
}

void MdiForm::Arrange(int arrangement)
{
    std::vector<QMdiSubWindow*> shown, icons;
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->isVisible()) (sub->isMinimized() ? icons : shown).push_back(sub);
    const QSize room = area_->viewport()->size();
    switch (arrangement) {
    case 0:
        area_->cascadeSubWindows();
        break;
    case 1:                                // one above the other, each as wide as the area
    case 2: {                              // side by side, each as high as the area
        const int n = int(shown.size());
        // Multiplying before dividing spreads the rounding: height 100 with three windows gives
        // tops 0, 33 and 66, each 33 high. With no windows the loop never divides.
        for (int i = 0; i < n; ++i) {
            shown[size_t(i)]->showNormal();
            if (arrangement == 1)
                shown[size_t(i)]->setGeometry(0, room.height() * i / n, room.width(), room.height() / n);
            else
                shown[size_t(i)]->setGeometry(room.width() * i / n, 0, room.width() / n, room.height());
        }
        break;
    }
    case 3: {                              // the minimized windows in a row along the bottom
        int x = 0;
        for (QMdiSubWindow* sub : icons) {
            sub->move(x, room.height() - sub->height());
            x += sub->width();
        }
        break;
    }
    default:
        break;
    }
}

void MdiForm::DropFiles(const QStringList& files)
{
    const auto handler = OLEDragDrop;
    if (handler) Dispatch(EventName(this, "OLEDragDrop").c_str(), [&] { handler(files); });
}

// Web links pass here too; dropEvent keeps only local files.
void MdiForm::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void MdiForm::dropEvent(QDropEvent* e)
{
    QStringList files;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    e->acceptProposedAction();
    // A drop without files does nothing.
    if (!files.isEmpty()) DropFiles(files);
}

} // namespace forms
