// The public members' layer on the control: Install adds, on this thread,
// the installer that puts this layer's members into the dispatch table of
// every control made afterwards (replacing the shell's stand-in entries of
// the same ids) and gives the control the public members the shell calls.
#pragma once

#include "control/shell/KeloPublicCalls.h"
#include "platform/runtime/Variant.h"

#include <cstdint>
#include <vector>

class cKelo;
struct KeloAttributes_t;
struct KeloText_t;
namespace com {
class DispatchTable;
}

// The public members the shell's routines call: the stand-ins' answers
// until each member is built here.
class KeloPublicMembers : public KeloPublicStandIns {
public:
    explicit KeloPublicMembers(cKelo& control) : KeloPublicStandIns(control) {}
    // Point picking with no points picked yet.
    bool SelectPoints(const std::string& sSelectId, int32_t lPointsToSelect, bool fBoxOn,
                      bool fNoSnapAndOrtho) override;
    // GetSelectedHandlesArr without z-sorting.
    rt::OneBased<int32_t> SelectedHandles() override;
    bool PrintToPrinter(const std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xMin, float yMin,
                        float xMax, float yMax, bool fSelected, bool fLandScape, bool fExtends,
                        bool fPrinterDialogOn) override;
    bool PrintBox(float x1, float y1, float x2, float y2, bool fSelected) override;
    bool CopyToClipboard(int32_t lWidth, int32_t lHeight, bool fSelected, float xMin, float yMin, float xMax,
                         float yMax, float sScale) override;
    bool GetPictureSize(const std::string& file, float& w, float& h) override;
    void RedrawShapes() override;
    // A dropped file through the import member of its kind, at the drop
    // point; the new handles are added to Handles.
    void ImportDropped(const std::string& kind, const std::string& file, float x, float y,
                       rt::OneBased<int32_t>& Handles) override;
    // The pictures in the box on the current layer, map mode 8.
    int32_t Add_Picture(const rt::OneBased<std::string>& files, float x1, float y1, float x2, float y2) override;
    int32_t PasteFromClipboard(float xBase, float yBase, float dX, float dY, int32_t zOrder, int16_t iLayer,
                               int32_t nMapMode) override;

private:
    // The shapes are being redrawn for the pump.
    bool redrawingShapes_ = false;
};

namespace KeloPublic {

// A Single array of a caller (slot 0 unused), as the members take it.
rt::OneBased<float> SingleArray(const rt::Variant& v);

// Once per thread before its controls are made; again does nothing more.
void Install();
// What the installer does on one control and its new table.
void InstallMembers(cKelo& control, com::DispatchTable& table);
// The item creation members' entries.
void InstallAddMembers(cKelo& control, com::DispatchTable& table);
// The handle, selection, key and item transformation members' entries.
void InstallHandleMembers(cKelo& control, com::DispatchTable& table);
// The undo, snap, status, output, printer and file export members' entries.
void InstallOutputMembers(cKelo& control, com::DispatchTable& table);
// The palette, line-style and font-table members' entries.
void InstallTableMembers(cKelo& control, com::DispatchTable& table);
// The import and export members' entries.
void InstallExchangeMembers(cKelo& control, com::DispatchTable& table);
// The shape, picture and metafile members' entries, and the picture
// imports and exports.
void InstallShapeMembers(cKelo& control, com::DispatchTable& table);

// A caller's handle or whole-number array with bounds 0..n as it stands
// (0..0 for a value that is no array).
std::vector<int32_t> LongArray(const rt::Variant& v);
// The attribute and text change members' and the geometry query members'
// entries.
void InstallQueryMembers(cKelo& control, com::DispatchTable& table);
// The records of an item's attributes and of its text as the dispatch
// table carries them (fields in the interface's order, flags as Booleans).
rt::Variant AttributesRecord(const KeloAttributes_t& attributes);
rt::Variant TextRecord(const KeloText_t& text);
// The block, layer and zoom members' entries.
void InstallBlockMembers(cKelo& control, com::DispatchTable& table);
// The item copy members' entries.
void InstallCopyMembers(cKelo& control, com::DispatchTable& table);
// The clipboard block members' entries.
void InstallClipboardMembers(cKelo& control, com::DispatchTable& table);
// The text and dimension members' entries.
void InstallTextMembers(cKelo& control, com::DispatchTable& table);
// The item properties of a member: the strings of an array of strings,
// else none.
rt::OneBased<std::string> ItemProperties(const rt::Variant& v);
// The handles h0 + 1 .. h1 as a Long array 0..k (element 0 holding 0).
rt::Variant HandleRange(int32_t h0, int32_t h1);
// A picture's pixels (row after row, (lWidth + 1) x (lHeight + 1)) as the
// dispatch table's two-dimensional Long array: columns 0..lWidth, each of
// rows 0..lHeight, so that element (x + 1, y + 1) is pixel (x, y).
rt::Variant PixelColumns(int32_t lWidth, int32_t lHeight, const std::vector<int32_t>& RGBPixels);

} // namespace KeloPublic
