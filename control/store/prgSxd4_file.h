// The drawing file and the small files of the drawing control: the section
// block and its markers, the header parts, the version probe and the store
// keys; the checks the reader makes before it commits records; the work
// folder and the drawing-file names; the palette, line-style and font files
// and the file bundle "AAF".
//
// Texts given to and taken from the settings store are UTF-8; everything
// that goes into a file is code-page bytes, one per character. Paths join
// with "/" and a "\" counts as a separator too.
#pragma once

#include "platform/runtime/OneBased.h"
#include "platform/runtime/Variant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class cMemStream;

namespace prgSxd4 {

// ---- Drawing file --------------------------------------------------------------------
// The 15 bytes every header item carries behind its version; the reader
// refuses a version-2 file without them.
inline constexpr std::string_view MakerSignature = "KeloDrawingFile";
inline constexpr int32_t MaxItemData = 32765; // data bytes of one length-prefixed item
inline constexpr int32_t MaxRunBytes = 64000;  // a run never passes a page

// 0-based offset of the backslash of the first "\STARTHEADER" + byte 0 that
// leaves 20 bytes behind it; 0 when none.
int32_t FindStartHeader(std::string_view bytes);
// 0-based offset just behind the last "\ENDHEADER" + byte 0 that leaves 20
// bytes behind it; 0 when none.
int32_t FindEndHeader(std::string_view bytes);
// The number behind "KLO v." when a blank follows somewhere after it; else 0.
float ParseDrawingVersion(std::string_view header);
// The bytes a block's \BLOCKS entry holds under `key`, read without
// changing the stream; false, bytes left as they were, for an empty key or
// an entry the stream does not give.
bool StoredBlockBytes(cMemStream& blocks, std::string_view key, std::string& bytes);
// Reads a block file's bytes as the drawing walk does: the header item's
// text goes to `header`, then each run of records announced by an item of
// exactly two characters goes to `run` (a block kept in the drawing's
// \BLOCKS entry, `inStore`, goes on after its section part). False for a
// cut item or run, or as soon as a callback answers false.
bool WalkBlockRuns(std::string_view bytes, bool inStore, const std::function<bool(std::string_view)>& header,
                   const std::function<bool(std::string_view)>& run);
// "[BLK]", "[WMF]", "[BMP]" + "[" + upper-case base name + "]"; empty for
// a name without a base name.
std::string BlockStreamKey(std::string_view fileName);
std::string MetafileStreamKey(std::string_view fileName);
std::string BitmapStreamKey(std::string_view fileName);

// The twelve markers, each with its payload when flagged, as bytes. Every
// payload is asked of its store before its marker goes out: False (out
// unusable) when a store refuses one.
bool DrawingSectionsBytes(const std::vector<int32_t>& lExistHandles,
                          const std::vector<std::string>& lExistXpolylineIDs, int16_t blockMode, int32_t klIndex,
                          std::string& out);
// The same written at the 0-based position of the open file iFr; the
// position ends behind "\ENDHEADER". False when a payload was refused (then
// nothing was written).
bool WriteDrawingSections(int16_t iFr, int64_t& position, const std::vector<int32_t>& lExistHandles,
                          const std::vector<std::string>& lExistXpolylineIDs, int16_t blockMode, int32_t klIndex);

// ---- Header parts ----------------------------------------------------------------------
// The data of the part tag (with its blank) in the header parts: 1 found,
// 0 missing or empty, -1 when its length passes the end of the parts.
int16_t HeaderPartData(std::string_view parts, std::string_view tag, std::string_view& data);
// -1 when the part gave what it should, else 0. Names come back as bytes.
int16_t ReadColorsPart(std::string_view parts, std::vector<int32_t>& palette);
int16_t ReadFontsPart(std::string_view parts, std::vector<std::string>& names, std::vector<int32_t>& sets);
int16_t ReadLayersPart(std::string_view parts, std::vector<std::string>& names);
int16_t ReadLayersStatusPart(std::string_view parts, std::vector<int16_t>& states);

// ---- Checks before a commit ----------------------------------------------------------------
// Each record body of a copy's items in order (items of a 16-bit length
// that counts itself, records each behind a 16-bit length): an item that
// does not fit in what is left ends the walk, a record that does not fit in
// its item ends that item.
void EachCopyRecord(std::string_view items, const std::function<void(std::string_view)>& take);
// Walks the records of a run: each 25..32,003 bytes, inside the run, "["
// behind its length, "]" last, kind 1..10. Returns the bytes of the whole
// records before the first fault; whole is True when the run has none.
size_t CheckRunRecords(std::string_view run, bool& whole);
// The same walk also finding, for the page cut of a load, the first record
// boundary at or past cutFrom (cut 0 when cutFrom is 0 or no boundary
// reaches it): one pass over the records both checks and cuts them. It
// also gives the highest handle of those whole records (0 for none), which
// a load counts new handles on from.
size_t CheckRunRecords(std::string_view run, bool& whole, size_t cutFrom, size_t& cut, int32_t& highestHandle);
// The handles of the whole records of a drawing file held as bytes, in
// file order from index 1 (index 0 holds 0): the record runs behind its
// section block, up to the first fault. Records without a handle are not
// listed, as a save lists none for them.
std::vector<int32_t> RecordHandles(std::string_view fileBytes);
// The same for the first good bytes of one record run (as CheckRunRecords
// gives them), appended to handles.
void AppendRunHandles(std::string_view run, size_t good, std::vector<int32_t>& handles);

// ---- Work folder and drawing names ---------------------------------------------------------
// A new folder "@KL" + unique + ".tmp" in the temporary folder (mode 0700)
// with a trailing "/"; empty text when none can be made. It holds only
// "lock.tmp", open as lockFd and locked (flock, exclusive) from before the
// folder could be seen under that name: the sweep of orphaned work folders
// never takes it while the caller keeps lockFd (-1 when no folder is made).
std::string MakeWorkFolder(int& lockFd);
std::string MakeFullDrawingPath(std::string_view name, int32_t klIndex);
int16_t IsDrawingFile(std::string_view path);
std::string GetFileTitle(std::string_view path);
std::string GetFilePath(std::string_view path);
int16_t FileFolderMissing(std::string_view path);
std::string StripKloExtension(std::string_view name);
std::string GetDrawingFolder(std::string_view name, int32_t klIndex);
// The file as it exists when one matches without regard to letter case,
// else the path as given.
std::string FindFileNoCase(std::string_view path);

// ---- Setting files and the bundle --------------------------------------------------------------
bool SavePaletteFile(std::string_view path, int32_t klIndex);
// The reader behind PrgRest::LoadPaletteFile.
bool ReadPaletteFile(std::string_view path, std::vector<int32_t>& palette);
bool SaveLineStylesFile(std::string_view path, int32_t klIndex);
bool LoadLineStylesFile(std::string_view path, int32_t klIndex);
bool SaveFontsFile(std::string_view path, int32_t klIndex);
bool LoadFontsFile(std::string_view path, int32_t klIndex);
// files 1..n (trailing blanks are removed in the caller's array). False,
// with no bundle left behind, when a file is missing or empty or the
// directory would pass 32,767 bytes.
bool PackFilesToAAF(rt::OneBased<std::string>& files, std::string_view bundlePath);
// files 1..n as byte arrays. False and count 0 when a length passes the
// bytes, a file is empty or the directory does not fit.
bool UnpackAAFFromBytes(const std::vector<uint8_t>& bytes, rt::OneBased<rt::Variant>& files, int32_t& count);
std::string JoinFileTitles(const rt::OneBased<std::string>& files);

} // namespace prgSxd4

namespace PrgRest {
// palette 0..n-1; True when a "KELO-PAL" or "JASC-PAL" file was read.
bool LoadPaletteFile(std::string_view path, std::vector<int32_t>& palette);
} // namespace PrgRest
