#pragma once
// The drawing editor's snapshots on paper, without a window or a database:
// a snapshot's measured size and picture, and the size a fitted one is
// drawn at. Tavlora's declaration print and the drawing editor's sheet
// print both use them, so that one snapshot lands the same on both.
#include <QImage>
#include <QString>

namespace SketchSheets {

// A drawing editor's snapshot: a placeable metafile, its size in twips
// from its bounding box and units per inch, and its picture.
struct Snapshot {
    double width = 0, height = 0;
    QImage picture;
};

// The electrical-symbol font vemar_electron, in which the drawing editor
// writes its symbols, made known to this program once; false when it
// cannot be.
bool InstallSymbolFont();

// False for a file that is missing or is no readable placeable metafile.
// The picture is played on white, or with `clear` on a clear ground, so
// that what lies under it (the millimetre paper) shows around its lines.
bool LoadSnapshot(const QString& path, Snapshot& out, bool clear = false);

// The size a fitted sketch is drawn at, percent of its own: the room (the
// smaller free side) over its larger side; with the zoom box on,
// n + n × zoom / 100 for n the whole percentage.
float FitPercent(double freeWidth, double freeHeight, double width, double height, bool zoomOn, float zoom);

} // namespace SketchSheets
