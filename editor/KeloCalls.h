#pragma once
// The editor's calls into its drawing control, late-bound: each member by
// its name through the object's dispatch table, one typed function a
// member, arguments by reference read back where the member answers
// through them. The object is the control's own table, or in tests one of
// the same names that records the calls. A member the object lacks, or one
// that fails, answers False, 0 or an empty text and changes nothing: the
// editor goes on, as it did with every failed call.
//
// KeloEventSink receives the control's events (its connection point,
// by dispatch id) and hands each one the editor handles to its handler by
// name, the arguments by reference.
#include "control/public/KeloProp.h"
#include "platform/com/Dispatch.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ruzadu {

// The values of the control's Command property the editor sets.
enum KeloCommand : int32_t {
    Cancel_c = 1,
    All_c = 3,
    Line_c = 5,
    Point_c = 7,
    Endpoint_c = 8,
    Midpoint_c = 9,
    Nearest_c = 10,
    Unselect_c = 22,
    Erase_c = 23,
    Undo_c = 24,
    Redo_c = 25,
    SelectAdd_c = 28,
    SelectSub_c = 29,
    Redraw_c = 31,
    AutoLimits_c = 50,
    Ortho_On_c = 58,
    CalcExtends_c = 84,
    Ortho_c = 105,
    SetGrid_c = 106,
    SetSnap_c = 107,
    Wall_c = 108,
    Ortho_Off_c = 59,
    NoWidth_On_c = 140,
    NoWidth_Off_c = 141,
};

namespace KeloCalls {

using Target = com::DispatchTable;

bool SetKeloProperty(Target& k, int32_t iProp, const rt::Variant& v);
void Command(Target& k, int32_t command);
// An empty name: a new unnamed drawing (the member called without its argument).
bool StartKelo(Target& k, const QString& sFileName = QString());
void EndKelo(Target& k);
void DirsSet(Target& k, const QString& sDirOpt, const QString& sDirData, const QString& sDirLib,
             const QString& sDirCom);
void SetFontName(Target& k, int16_t Index, const QString& sFontName, int32_t lFontSet);
void FontName(Target& k, const QString& name);
void FontSize(Target& k, int32_t size);
void Language(Target& k, int32_t language);
void PenLayer(Target& k, int16_t layer);
int16_t GetPenLayer(Target& k);
bool LoadPalette(Target& k, const QString& sKELOPalFile);
int32_t GetPalColor(Target& k, int16_t index0);
// Handles as the control keeps them: element 0 holds no handle.
int32_t GetAllHandlesArr(Target& k, std::vector<int32_t>& Handles);
bool SelectItems(Target& k, std::vector<int32_t>& Handles);
bool GetBoundsSelectedItems(Target& k, float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
bool MoveItems(Target& k, std::vector<int32_t>& Handles, float xDist, float yDist);
void Refresh(Target& k);
bool IsChanged(Target& k);
void IsChanged(Target& k, bool changed);
bool SetBoundsKelo(Target& k, float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
bool SetBoundsZoom(Target& k, float& zxMin, float& zyMin, float& zxMax, float& zyMax);
bool GetBoundsZoom(Target& k, float& zxMin, float& zyMin, float& zxMax, float& zyMax);
// The names and states of all 256 layers; the control may write the states back.
bool SetLayers(Target& k, const std::array<QString, 256>& sLayerNames, std::array<int16_t, 256>& iLayerStatus);
QString filename(Target& k);
bool SaveAs(Target& k, const QString& sNewFile);
int32_t GetSelectedHandlesArr(Target& k, std::vector<int32_t>& Handles);
// The items as the control's clipboard block; empty when it made none.
QByteArray Copy_Kelo(Target& k, std::vector<int32_t>& Handles, float xBase, float yBase);
bool Paste_Kelo(Target& k, float X, float Y, const QByteArray& block, std::vector<int32_t>& newHandles);
bool ChangeLayer(Target& k, std::vector<int32_t>& h, int16_t iLayer);
bool DeleteItems(Target& k, std::vector<int32_t>& Handles);
// The kind and the geometry data of one item; false when the control gives none.
bool GetProperties(Target& k, int32_t handle, int32_t& type, std::vector<float>& data);
// A filled shape of the vertices 1 to 4 (element 0 unused), solid, with the
// pen given; the new handle, 0 when none was added.
int32_t Add_Shape(Target& k, const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                  int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer);
bool GetSelectRegionBorders(Target& k, float& xMin, float& yMin, float& xMax, float& yMax);
bool PrintToWMF(Target& k, const QString& sMetaFile, int32_t lWidth, int32_t lHeight, bool fSelected, float xMin,
                float yMin, float xMax, float yMax, float sScale);

// The pen of a new item: -1 for a value takes the control's current one.
struct ItemPen {
    int16_t colour = -1, width = -1, style = -1, layer = -1;
};
// New items without item properties; each answers its handle, 0 when none was added.
int32_t Add_Text(Target& k, const QString& text, float x, float y, float scale, int16_t font, float angle,
                 const ItemPen& pen);
int32_t Add_Line(Target& k, float x1, float y1, float z1, float x2, float y2, float z2, const ItemPen& pen);
// Counterclockwise from the start to the end about the centre, all at z 0.
int32_t Add_Arc(Target& k, float xStart, float yStart, float xEnd, float yEnd, float xCentre, float yCentre,
                const ItemPen& pen);
int32_t Add_Block(Target& k, const QString& name, float x, float y, float scale, float angle);
// The kind of the next undo and redo step (0 when there is none).
int16_t CurrentUndo(Target& k);
int16_t CurrentRedo(Target& k);
bool CurrentXY(Target& k, float& X, float& Y);
bool SingleToLong(Target& k, float xS, float yS, int32_t& xL, int32_t& yL);
// The colour, width, style and layer of one item.
bool GetAttributes(Target& k, int32_t handle, int16_t& colour, int16_t& width, int16_t& style, int16_t& layer);
bool RotateItems(Target& k, std::vector<int32_t>& Handles, float x, float y, float angle, bool copy);
bool isSelected(Target& k);
// A pick of that many points, reported by the SelectedPoints event.
bool SelectPoints(Target& k, const QString& id, int32_t count);
bool SetSelectRegionBoundingBox(Target& k, float xMin, float yMin, float xMax, float yMax);
int32_t LastHandle(Target& k);
void AutoRedraw(Target& k, bool on);
// The selection sorted by z-order, the lowest first.
int32_t GetSelectedHandlesSorted(Target& k, std::vector<int32_t>& Handles);
// The snap, ortho and grid flags of the control's status; false when it gave none.
bool GetKeloStatus(Target& k, bool& snapOn, bool& orthoOn, bool& gridOn);
bool ChangeColor(Target& k, std::vector<int32_t>& Handles, int16_t colour);
bool ChangeWidth(Target& k, std::vector<int32_t>& Handles, int16_t width);
bool ChangeLineStyle(Target& k, std::vector<int32_t>& Handles, int16_t style);
bool ChangeFontNumber(Target& k, int32_t handle, int16_t font);
QString GetText(Target& k, int32_t handle);
bool GetTextGeometry(Target& k, int32_t handle, float& X, float& Y, float& width, float& height, float& angle);
bool CreateBlock(Target& k, std::vector<int32_t>& Handles, const QString& name, float x, float y);
bool SetPalColor(Target& k, int16_t index0, int32_t colour);
bool SavePalette(Target& k, const QString& sKELOPalFile);
// Aligns one item to the box by the alignment value (2^k of the choices).
bool AlignItem(Target& k, float xMin, float yMin, float xMax, float yMax, int32_t handle, int32_t align);
bool SnapToStepSet(Target& k, float x, float y);
void CalcBoundsDrawing(Target& k);
// The drawing's extent, computed anew by the control and read.
struct Extent {
    float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
};
Extent DrawingExtent(Target& k);
// An import member by name with its arguments (Empty: the argument left
// out); its answer as a whole number: a handle, or -1 for True, 0 when it failed.
int32_t CallImport(Target& k, const char* member, std::vector<rt::Variant> args);
bool GetPictureSize(Target& k, const QString& file, float& width, float& height);
bool GetBoundsDrawing(Target& k, float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
// The CAD writers (DXF, DWG): the selection only, from the base point.
bool PrintToCad(Target& k, const char* member, const QString& file, bool fSelected, float xBase, float yBase,
                float zBase);
// The picture writers (BMP, JPG, RTF): the size, the selection only.
bool PrintToPicture(Target& k, const char* member, const QString& file, int32_t lWidth, int32_t lHeight,
                    bool fSelected);
bool PrintToSVG(Target& k, const QString& file, float widthCm, float heightCm, bool fSelected);
// The region writers (PLT, PIC): the whole drawing inside the region.
bool PrintToRegion(Target& k, const char* member, const QString& file, float xMin, float yMin, float xMax, float yMax);

// A property of the control by its number; Empty when it gives none.
rt::Variant GetKeloProperty(Target& k, int32_t iProp);
// The region (xMin, yMin)-(xMax, yMax) drawn on a device context of
// lWidth x lHeight dots.
bool PrintTohDC(Target& k, int32_t hdc, int32_t lWidth, int32_t lHeight, bool fSelected, float xMin, float yMin,
                float xMax, float yMax);
// The print job: the region on pages of the paper at UnitMM millimetres a
// unit (fExtends: one page that fits); the control raises PrintingPage.
bool PrintToPrinter(Target& k, const QString& printer, int32_t paper, float UnitMM, float xMin, float yMin,
                    float xMax, float yMax, bool fSelected, bool fLandScape, bool fExtends);
bool AbortPrinting(Target& k);

// The fill record of a new shape (the control's fill kinds: 0 solid, 1
// pattern, 2 none, 3 vector, 4 picture, 5 metafile, 6 AutoCAD pattern, 7
// extended vector).
struct ShapeFill {
    uint8_t iType = 0;
    int32_t lHatchIndex = 0;
    int16_t iInForeColor = 0, iInBackColor = 0;
    QString sPattern;
    int32_t zOrder = 0;
    int32_t lFlags = 0;
};
// A shape of the vertices from 1 (element 0 unused) with that fill and pen,
// without item properties, of straight segments; the new handle, 0 when none.
int32_t Add_ShapeFilled(Target& k, const std::vector<float>& x, const std::vector<float>& y,
                        const std::vector<float>& z, const ShapeFill& fill, int16_t iClr, int16_t iWidth,
                        int16_t iStyle, int16_t iLayer);
// The pattern texts the control builds; empty when it builds none.
QString CreateACADHatchPattern(Target& k, const QString& file, const QString& name, float angle, float scale);
QString CreateExVectorHatchPattern(Target& k, const QString& file, const QString& name, float xStart, float yStart,
                                   float angle, float scale);
// Segments (x1, y1)-(x2, y2) from element 1.
QString CreateVectorHatchPattern(Target& k, const std::vector<float>& x1, const std::vector<float>& y1,
                                 const std::vector<float>& x2, const std::vector<float>& y2);
int32_t CreatePatternFlags(Target& k, bool stretchX, bool stretchY, bool background, bool borderOff, bool polyline);
// Later items and deletions join the undo step the last one opened.
void ContinueUndo(Target& k, bool on);

} // namespace KeloCalls

class KeloEventSink : public com::EventSink {
public:
    using Handler = std::function<void(std::vector<rt::Variant>& args)>;
    // The handler of the event of that name (the control's event table).
    void Handle(const std::string& event, Handler handler);
    void Event(int32_t dispId, std::vector<rt::Variant>& args) override;
    // How many events of that name reached their handler (test support).
    int Handled(const std::string& event) const
    {
        auto it = counts_.find(event);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    std::map<int32_t, std::pair<std::string, Handler>> handlers_;
    std::map<std::string, int> counts_;
};

} // namespace ruzadu
