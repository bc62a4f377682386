/*
 * Keeps pictures in a vector and hands them out by number, counting from 1; AddFile ends in Add,
 * so both share one check and one numbering.
 */
#include "platform/forms/ImageList.h"
#include "platform/runtime/Runtime.h"

namespace forms {

int ImageList::Add(const QPixmap& picture)
{
    if (picture.isNull()) throw rt::Error(481, QStringLiteral("Invalid picture"));
    pictures_.push_back(picture);
    return Count();
}

int ImageList::AddFile(const QString& path)
{
    QPixmap picture;
    if (!picture.load(path)) throw rt::Error(53, QStringLiteral("File not found: ") + path);
    return Add(picture);
}

// The reference points into the vector, so a later Add or Clear can invalidate it.
const QPixmap& ImageList::Picture(int index) const
{
    if (index < 1 || index > Count()) throw rt::Error(35600, QStringLiteral("Index out of bounds"));
    return pictures_[size_t(index) - 1];
}

} // namespace forms
