#pragma once
// The data the editor carries inside the program: the electrical-symbol
// font "vemar_electron" of the symbol keys and of the texts of font slot 4,
// and the two cursor files and the background tile of the drawing, which
// the control reads from the editor's folder.
#include <QString>

namespace ruzadu::EditorResources {

// Registers the symbol font with the application once; false when it
// could not be read.
bool InstallSymbolFont();
// The font file's bytes (empty when the program carries none).
QByteArray SymbolFontData();
// Writes box11.cur, stoxos.cur and the background tile tile.bmp into the
// folder, and the files of the fill kinds (Wood.bmp, Clouds1.bmp ..
// Clouds3.bmp, Door.wmf, AcadPatterns.pat, KeloPatterns.klp), each only
// when no file of that name (in any letter case) is there.
void PlaceDrawingFiles(const QString& folder);
// Writes the control's option files (messages, stroke fonts, letter files,
// line styles, set-up tables) into the folder the editor gives the control
// as its options folder, each only when it is missing there: an options
// folder set by the host is used as it is, so without them every prompt
// and message of the control would be empty.
void PlaceOptionFiles(const QString& folder);
// The door symbol as a placeable metafile (1440 units an inch), recorded
// through the metafile DC.
QByteArray DoorMetafile();

} // namespace ruzadu::EditorResources
