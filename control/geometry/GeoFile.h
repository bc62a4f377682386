#pragma once
// The geometry class's GEO file: a zoom window's two corners and the entity
// sets as lines of delimited items (texts in double quotes in code page
// 1253, numbers with a full stop, CR LF line ends). Only the item order
// matters to the reader, never the line breaks.
//
// Layout: "Zoom", its four corner values; then per set "GEO", the name,
// the index, and its entities kind by kind (points, lines, arcs, ellipses,
// splines, polylines, faces, texts, inserts), each a keyword and its values.
#include "control/geometry/GeoModel.h"

#include <QByteArray>

namespace GeoFile {

// The file's bytes. A double quote in a text is written as an apostrophe and
// a CR or LF as a blank, so that the rest of the file stays readable.
QByteArray Write(const GeoLine& zoom, const GeoDrawing& sets);

// Erases the sets and reads the bytes into them and into the zoom window
// (its corners' X and Y). A value that does not convert, or the end inside
// an entity, abandons that value statement, its remaining fields left zero;
// the next item is read as a keyword. Unknown keywords are skipped as one
// item, entities before the first set are dropped, a set index outside
// 0..32767 is ignored; vertex counts never allocate beyond what the bytes
// left could hold.
void Read(const QByteArray& bytes, GeoLine& zoom, GeoDrawing& sets);

} // namespace GeoFile
