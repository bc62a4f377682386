#pragma once
// The file kinds of import and export without any window: the extension of
// a file name, the routine each extension dispatches to, the layer each
// imported kind lands on, and two small text routines (a line-end fix of a
// file and a replacement in a text).
#include <QString>

namespace ruzadu::FileKinds {

// The text after the last "." of the name without its trailing blanks; empty
// when the name is empty or has no ".". Compared by the callers in upper case.
QString FParseExt(const QString& sImpFile);

enum class Import { None, Klo, Dxf, Dwg, Shp, Plt, Pcx, Picture, Rtf };
// By the extension in any letter case.
Import ImportKind(const QString& ext);
// The layer the items of an imported kind are put on; -1: the control's own
// (KLO, DWG), or the layer drawn into (DXF).
int ImportLayer(Import kind);

enum class Export { None, Dxf, Dwg, Wmf, Bmp, Svg, Pic, Plt, Jpg, Pdf, Xml, Rtf };
Export ExportKind(const QString& ext);

// Copies sFile1 to sFile2 with every bare line feed made CR LF: a file with
// one CR LF anywhere is copied unchanged; one without any line feed gives
// false and writes nothing; an unreadable one gives false.
bool Convert(const QString& sFile1, const QString& sFile2);
// Every occurrence of apo in K becomes se, case-sensitive; the search goes
// on behind each inserted text when se holds apo, so it always ends.
void Replacement(QString& K, const QString& apo, const QString& se);

} // namespace ruzadu::FileKinds
