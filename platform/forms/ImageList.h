#pragma once
// The image list: pictures numbered from 1, which a tree view shows beside
// its nodes. Not a window.
#include <QObject>
#include <QPixmap>
#include <vector>

namespace forms {

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr) : QObject(parent) {}
    // Adds a picture at the end; an empty pixmap is the runtime's error 481
    // (invalid picture). Returns its number.
    int Add(const QPixmap& picture);
    // Adds the picture read from a file (or a resource, ":/forms/node1.png");
    // error 53 when it cannot be read.
    int AddFile(const QString& path);
    int Count() const { return int(pictures_.size()); }
    // Picture 1 .. Count; error 35600 (index out of bounds) otherwise.
    const QPixmap& Picture(int index) const;
    void Clear() { pictures_.clear(); }
private:
    std::vector<QPixmap> pictures_;
};

} // namespace forms
