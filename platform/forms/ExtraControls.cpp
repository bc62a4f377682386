/*
 * Builds four controls on Qt widgets: a list with ticks, a progress bar, and the place and folder
 * lists of a file dialog. The last two work on paths put through Clean, so that plain string
 * comparison in Holds can tell which place contains a folder. DriveListBox fills itself once from
 * DrivePlaces and then picks among its entries; DirListBox rebuilds its whole list through Fill
 * whenever SetPath moves it, and a double click or Enter goes through Open to the same SetPath.
 * Change is raised after the new choice is in place.
 */
#include "platform/forms/ExtraControls.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyle>

namespace forms {

namespace {

QStringList g_testPlaces;

// Makes a relative path absolute against the current folder and folds "." and ".." away as text;
// symbolic links are not followed.
QString Clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// True when `path` is `place` or lies inside it.
bool Holds(const QString& place, const QString& path)
{
    if (path == place) return true;
    // The slash keeps a mere name prefix from matching: "/home/ab" starts with "/home/a" but not
    // with "/home/a/". The root already ends in a slash, and "//" would match nothing.
    const QString prefix = place.endsWith(u'/') ? place : place + u'/';
    return path.startsWith(prefix);
}

} // namespace

// ---------------------------------------------------------------------------
// CheckListBox

CheckListBox::CheckListBox(QWidget* parent) : ListBox(parent) {}

void CheckListBox::AddItem(const QString& text)
{
    ListBox::AddItem(text);
    // The tick is drawn from the item's check state. A list item is made
    // user-checkable by default, and the view would then turn the tick over
    // a second time when the mouse is released over the box: the press
    // alone turns it over here.
    QListWidgetItem* added = item(count() - 1);
    added->setFlags(added->flags() & ~Qt::ItemIsUserCheckable);
    added->setCheckState(Qt::Unchecked);
}

bool CheckListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    if (!it) throw rt::Error(381);
    return it->checkState() == Qt::Checked;
}

void CheckListBox::SetSelected(int index, bool on)
{
    QListWidgetItem* it = item(index);
    if (!it) throw rt::Error(381);
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

int CheckListBox::SelCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        if (item(i)->checkState() == Qt::Checked) ++n;
    return n;
}

void CheckListBox::Toggle(int index)
{
    if (QListWidgetItem* it = item(index))
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CheckListBox::mousePressEvent(QMouseEvent* e)
{
    const QListWidgetItem* it = itemAt(e->position().toPoint());
    // The row number is taken before the base class handles the press. If the list changes during
    // that call, a pointer to the item could dangle, while Toggle passes over a row that is gone.
    const int index = it ? row(it) : -1;
    ListBox::mousePressEvent(e);
    if (index >= 0 && e->button() == Qt::LeftButton) Toggle(index);
}

void CheckListBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space && currentRow() >= 0) {
        Toggle(currentRow());
        e->accept();
        return;
    }
    ListBox::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// ProgressBar

ProgressBar::ProgressBar(QWidget* parent) : ControlOf<QProgressBar>(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

void ProgressBar::SetMin(int v)
{
    // Refused here because Qt would push the maximum up along with the minimum. To go from 0..100
    // to 200..300, set Max first, then Min.
    if (v > maximum()) throw rt::Error(380);
    setMinimum(v);
}

void ProgressBar::SetMax(int v)
{
    if (v < minimum()) throw rt::Error(380);
    setMaximum(v);
}

void ProgressBar::SetValue(int v)
{
    // Qt ignores a value outside the range without a word, so the error has to be raised here.
    if (v < minimum() || v > maximum()) throw rt::Error(380);
    setValue(v);
}

// ---------------------------------------------------------------------------
// Places and the drive list

QStringList DrivePlaces()
{
    if (!g_testPlaces.isEmpty()) return g_testPlaces;
    // The home folder comes first, so it is entry 0, the one a drive list falls back on when no
    // place holds the current folder.
    QStringList places{Clean(QDir::homePath())};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || v.isReadOnly()) continue;
        const QString root = Clean(v.rootPath());
        // The system's own file systems are no place for the user's files.
        if (Holds(QStringLiteral("/proc"), root) || Holds(QStringLiteral("/sys"), root)
            || Holds(QStringLiteral("/dev"), root) || Holds(QStringLiteral("/run"), root) || Holds(QStringLiteral("/boot"), root))
            continue;
        // A home folder that is a mounted volume itself would otherwise be listed twice.
        if (!QFileInfo(root).isWritable() || places.contains(root)) continue;
        places << root;
    }
    return places;
}

void SetDrivePlacesForTests(const QStringList& places)
{
    // A drive list reads the places when it is built, so this must run before the list is made.
    g_testPlaces.clear();
    for (const QString& p : places) g_testPlaces << Clean(p);
}

DriveListBox::DriveListBox(QWidget* parent) : ControlOf<QComboBox>(parent)
{
    setEditable(false);
    const QString current = Clean(QDir::currentPath());
    int start = 0;
    qsizetype longest = -1;
    const QStringList places = DrivePlaces();
    for (int i = 0; i < places.size(); ++i) {
        addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), places[i], places[i]);
        // Places can lie inside each other and the longest match wins: with "/home/u" and "/"
        // listed, the current folder "/home/u/docs" is held by both, and "/home/u" is chosen with
        // 7 characters against 1.
        if (Holds(places[i], current) && places[i].size() > longest) {
            longest = places[i].size();
            start = i;
        }
    }
    setCurrentIndex(count() > 0 ? start : -1);
    // Connected after the first choice: building the list raises nothing.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Raise(this, "Change", Change); });
}

QString DriveListBox::Drive() const { return currentData().toString(); }

QString DriveListBox::List(int index) const { return itemData(index).toString(); }

void DriveListBox::SetDrive(const QString& path)
{
    const QString wanted = Clean(path);
    int best = -1;
    qsizetype longest = -1;
    for (int i = 0; i < count(); ++i) {
        const QString place = itemData(i).toString();
        if (Holds(place, wanted) && place.size() > longest) {
            longest = place.size();
            best = i;
        }
    }
    if (best < 0) throw rt::Error(68);
    setCurrentIndex(best);   // raises Change when the choice changes
}

// ---------------------------------------------------------------------------
// DirListBox

DirListBox::DirListBox(QWidget* parent) : ListControl(parent)
{
    path_ = Clean(QDir::currentPath());
    Fill();
    // The row number is passed on rather than the item, because opening a folder refills the list
    // and deletes the item.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) { Open(row(it)); });
}

QString DirListBox::EntryPath(int index) const
{
    const QListWidgetItem* it = item(index);
    if (!it) throw rt::Error(381);
    return it->data(Qt::UserRole).toString();
}

void DirListBox::SetPath(const QString& path)
{
    const QString wanted = Clean(path);
    if (!QFileInfo(wanted).isDir()) throw rt::Error(76);
    if (wanted == path_) return;
    path_ = wanted;
    // The list is refilled before Change is raised, so a handler finds the entries of the new
    // folder.
    Fill();
    Raise(this, "Change", Change);
}

void DirListBox::Open(int index)
{
    if (index < 0 || index >= count()) return;
    const QString target = EntryPath(index);
    // A folder that went away since the list was made is passed over.
    if (QFileInfo(target).isDir()) SetPath(target);
}

void DirListBox::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentRow() >= 0) {
        Open(currentRow());
        e->accept();
        return;
    }
    ListControl::keyPressEvent(e);
}

void DirListBox::Fill()
{
    quiet_ = true;
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The chain from the root down to the path, each a step further in.
    QStringList chain;
    // Walks upwards and prepends, so "/home/u" gives "/", "/home", "/home/u". A failing cdUp ends
    // the walk as the root does, which keeps it from looping on a parent that cannot be entered.
    for (QDir d(path_);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& p : chain) {
        // The root has no file name of its own and would show as a blank entry.
        const QString name = p == QStringLiteral("/") ? p : QFileInfo(p).fileName();
        auto* it = new QListWidgetItem(open, QString(depth * 2, u' ') + name, this);
        // The shown text is indented and holds the last name alone, so the full path travels in
        // the item's data, where EntryPath reads it.
        it->setData(Qt::UserRole, p);
        ++depth;
    }
    const QFileInfoList inside = QDir(path_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                           QDir::Name | QDir::IgnoreCase);
    // These stand one step deeper than the path itself: below "/home/u", at depth 2, they get
    // depth 3 and six spaces.
    for (const QFileInfo& f : inside) {
        auto* it = new QListWidgetItem(closed, QString(depth * 2, u' ') + f.fileName(), this);
        it->setData(Qt::UserRole, Clean(f.absoluteFilePath()));
    }
    setCurrentRow(-1);
    clearSelection();
    quiet_ = false;
}

} // namespace forms
