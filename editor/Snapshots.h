#pragma once
// What a save writes beside the drawing, without any window: the snapshot
// metafiles of each mode with the layers shown in each, the metafile's
// size, and the names of the user-symbol files of the block folder.
//
// The snapshots are the exchange with Tavlora, which finds them by name
// (<job>_1.wmf for the installation drawing, <job>_2.wmf to <job>_9.wmf for
// the floor plan: the main layer, then each apartment).
#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace ruzadu::Snapshots {

using LayerStates = std::array<int16_t, 256>;

// The snapshot suffixes a save writes, in order: 1 for the installation
// drawing; 2 to 9 for the floor plan.
std::vector<int> Suffixes(bool installation);
// The snapshot's file name: <job>_<suffix>.wmf.
QString FileName(const QString& jobName, int suffix);
// The layer states while a snapshot is written: the installation drawing
// as the user left them; for the floor plan layers 1 to 199 as the user
// left them, and of layer 0 and 200 to 255 only the snapshot's own layer
// shown (suffix 2: layer 0; suffix 3 + k: layer 200 + k).
LayerStates StatesFor(const LayerStates& user, bool installation, int suffix);
// The floor plan's drawing file is written while only layer 0 of 0 and
// 200 to 255 is shown: the same states as snapshot 2.
LayerStates DrawingStates(const LayerStates& user);

// One side of a snapshot's metafile: 57 units per drawing unit of the
// selection's size, the size first rounded to a whole number (halves to
// even): 120.5 gives 6840, 0.5 gives 0.
int32_t MetafileSize(float difference);
// Both sides of a snapshot's metafile for a selection of width by height:
// MetafileSize of each while the longer side fits the metafile's 16-bit
// frame (its far edge, one unit beyond, at most 32767); otherwise both
// are shrunk by one factor so that the longer side is 32766. The control
// writes no metafile larger than that, and a drawing wider than 574 units
// would get no snapshot at all.
std::pair<int32_t, int32_t> MetafileFrame(float width, float height);
// A metafile's width and height as given while the longer fits the 16-bit
// frame (at most 32766), else both shrunk by one factor to that; the
// snapshots and the metafile export alike.
std::pair<int32_t, int32_t> ShrinkToMetafileFrame(int32_t width, int32_t height);

// A user-symbol file: "<stamp>_<name>.blk", the stamp eight digits. A file
// name whose lower-case form holds ".blk" after its tenth character is a
// symbol file; its name runs from after the first "_" to the first ".",
// its stamp is the text before the first "_".
enum class SymbolFile { Symbol, NotASymbol, BadStamp };
SymbolFile ParseSymbolFile(const QString& fileName, QString& name, int32_t& stamp);
// The file name of a list entry: the stamp with eight digits, "_", the name, ".blk".
QString SymbolFileName(int32_t stamp, const QString& name);

} // namespace ruzadu::Snapshots
