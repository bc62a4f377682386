#pragma once
// More of the runtime's controls: the list with a tick box per item, the
// progress bar, and the drive and folder lists of the file dialogs the forms
// build themselves. Same conventions as Controls.h: the runtime's member
// names, events raised through forms::Dispatch.
#include "platform/forms/Controls.h"
#include <QComboBox>
#include <QProgressBar>
#include <QStringList>

namespace forms {

// A list box in the check-box style: each item carries a tick, Selected(i).
// A click on an item (or Space on the current one) selects it, raises Click
// and turns its tick over; the program's SetSelected raises nothing.
class CheckListBox : public ListBox {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget* parent = nullptr);
    void AddItem(const QString& text) override; // unticked
    bool Selected(int index) const;        // error 381 outside the list
    void SetSelected(int index, bool on);  // error 381 outside the list
    int SelCount() const;                  // the ticked items

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Toggle(int index);
};

// A progress bar: Value runs from Min to Max (error 380 outside them).
class ProgressBar : public ControlOf<QProgressBar> {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    void SetMin(int v);
    int Max() const { return maximum(); }
    void SetMax(int v);
    int Value() const { return value(); }
    void SetValue(int v);
};

// The drive list. There are no drive letters here: the list holds the
// places a user keeps files in, the home folder and the mounted volumes he
// may write to (tests give their own places), each by its path. It starts
// at the place that holds the current folder.
class DriveListBox : public ControlOf<QComboBox> {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);
    QString Drive() const;                 // the chosen place's path
    // Chooses the place that holds the path (the longest that does); raises
    // Change when the choice changes. Error 68 when no place holds it.
    void SetDrive(const QString& path);
    int ListCount() const { return count(); }
    QString List(int index) const;         // the place's path
    std::function<void()> Change;          // the user or the program chose another place
};

// The places the drive lists show; tests set their own (an empty list
// brings back the real ones).
QStringList DrivePlaces();
void SetDrivePlacesForTests(const QStringList& places);

// The folder list: the folders from the root down to Path, then the folders
// inside Path. A double click on an entry (or Enter) makes it the Path.
class DirListBox : public ListControl {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);
    QString Path() const { return path_; }
    // Error 76 when the path is not a folder; raises Change when it changes.
    void SetPath(const QString& path);
    QString EntryPath(int index) const;    // the folder an entry stands for
    std::function<void()> Change;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Fill();
    void Open(int index);
    QString path_;
};

} // namespace forms
