// The drawing control: the widget a host places on its form. Here its
// instance number and activation: on its first call a control takes the
// next number of its thread's instance registry (prgGlobals), creates its
// engine objects, and on every call makes itself current (SetIndex).
//
// The control owns its engine objects: the scroll-bar object, the
// geometry library, the mouse wrapper, the instance object (KeloInstance:
// store, settings, state, stores, painters, and the parts, KeloParts, that
// its objects reach each other through), the drawing API layer (cKeloNav),
// cModLb1 and the engine links of its view. The objects it makes itself
// take the instance's parts and join them once made; the instance alone
// registers the parts under the control's number, and a control destroyed
// without termination still clears its entry.
#pragma once

#include "control/common/KeloFill_t.h"
#include "platform/com/Com.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/OneBased.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class cKeloNav;
class cModEvents;
class cModLb1;
class cModLb1Calls;
class cMouse;
class cGeomLib;
class KeloInstance;
class KeloLinks;
class KeloScrollBars;
class KeloShell;
class KeloEventSource;
class cKeloHost;
class cKeloProp;
class KeloPublicCalls;
struct KeloStatus_t;
struct KeloAttributes_t;
class PicControl;
namespace com {
class DispatchTable;
class FontObject;
class PropertyBag;
}
namespace xml {
class Document;
}
namespace forms {
class Timer;
class Shape;
}
namespace LibMath {
class Matrix;
}

class cKelo : public QWidget, public com::Object {
    Q_OBJECT
public:
    static constexpr const char* kProgId = "Kelo.cKelo";
    static constexpr const char* kClsid = "{B8AEC4BE-CE76-4008-B174-585532640E28}";

    explicit cKelo(QWidget* parent = nullptr);
    ~cKelo() override;
    cKelo(const cKelo&) = delete;
    cKelo& operator=(const cKelo&) = delete;

    // Registers the control's classes with the object factory: the control,
    // the geometry library and the scroll-bar object. Done once per process
    // by the first control (or earlier by a host or a test); later calls do
    // nothing, so a class registered again afterwards stays replaced.
    static void RegisterClasses();

    // What a higher layer adds to every control made afterwards on this
    // thread: run on each new dispatch table after the shell's own members
    // (an entry it puts under an id present replaces that entry); it may
    // also install its public members' object (PublicCalls). Adding the
    // same installer again keeps one.
    using Installer = void (*)(cKelo& control, com::DispatchTable& table);
    static void AddInstaller(Installer installer);

    // The public members the shell's routines call; the shell's stand-ins
    // until a higher layer installs its own.
    KeloPublicCalls& PublicCalls() { return *publicCalls_; }
    void PublicCalls(std::unique_ptr<KeloPublicCalls> calls);

    // Calls by dispatch identifier through the control's dispatch table.
    com::HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) override;
    com::DispatchTable& Dispatch() { return *table_; }

    // ---- Life as the container drives it ---------------------------------------------
    // Creation runs in the constructor; a container then calls one of the
    // two property paths, and Terminate before it lets the control go (the
    // destructor terminates a control that was not).
    void InitProperties();
    void ReadProperties(const com::PropertyBag& bag);
    void WriteProperties(com::PropertyBag& bag);
    void Terminate();
    // The shell's routines and state (sessions, tick, pump, bounds...).
    KeloShell& Shell() { return *shell_; }
    // The events: the host's C++ callbacks and its connected sinks.
    KeloEventSource& Events();
    // The changed-property notice to the container (the bag key).
    std::function<void(const char*)> PropertyChangedNotice;

    // ---- Sessions ------------------------------------------------------------------------
    bool StartKelo(const std::string& sFileName = std::string());
    std::string filename();
    void filename(const std::string& sFileName);
    void EndKelo();

    // ---- Constituent controls ------------------------------------------------------------
    forms::Timer& Timer1() { return *timer1_; }
    forms::Shape& Shape1() { return *shape1_; }
    PicControl& PicControl0() { return *picControl0_; }
    // The pointer the control shows (0 default, 99 custom) and its picture.
    int16_t MousePointer() const { return mousePointer_; }

    // The instance number; 0 until the first activation numbers it. The
    // let only stores.
    int32_t klIndex() const { return klIndex_; }
    void klIndex(int32_t value) { klIndex_ = value; }

    // The device context of the control's surface (one for its life) and
    // its window handle (its number in the forms kit's widget table).
    gdi::HDC hDC() const { return hDC_; }
    int32_t hwnd() const { return hwnd_; }

    // The engine objects; null while they are not created.
    cKeloNav* Nav() const { return nav_.get(); }
    // The container's work run once the engine's running step has ended
    // (at once when none runs): see cKeloNav::AfterStep.
    void AfterStep(std::function<void()> work);
    KeloInstance* Instance() const { return instance_.get(); }
    KeloScrollBars* Scroll1() const { return scroll_; }
    cModEvents* oModEventsC() const;
    cMouse* Mouse() const { return mouse_.get(); }
    cModLb1* ModLb1() const { return modLb1_.get(); }

    // ---- Numbered properties, fonts, the XML property file (control/public) ---------
    // The setting of a number of KeloProp as a Variant of its type (Empty
    // outside 1..141); the set converts and stores, True when taken.
    rt::Variant GetKeloProperty(int32_t iProp);
    bool SetKeloProperty(int32_t iProp, const rt::Variant& v);
    // The window's drop mode (0 none, 1 manual, 2 automatic); a let outside
    // 0..2 gives 0.
    int16_t OLEDropMode();
    void OLEDropMode(int16_t value);
    // The font lets: the settings store's copy and the font object; then a
    // redraw (name, character set) with a session, or the change notice
    // without one.
    void FontName(const std::string& value);
    void FontBold(bool value);
    void FontItalic(bool value);
    void FontStrikethrough(bool value);
    void FontUnderline(bool value);
    void FontCharset(int32_t value);
    void FontSize(int32_t value);
    // The control's font object, made from the store's copies when first used;
    // a host may put another in its place (null keeps the one there).
    const std::shared_ptr<com::FontObject>& font();
    void font(std::shared_ptr<com::FontObject> object);
    // The font gets read the font object: the size rounded to a whole
    // number, the 16-bit character set widened.
    std::string FontName();
    bool FontBold();
    bool FontItalic();
    bool FontStrikethrough();
    bool FontUnderline();
    int32_t FontCharset();
    int32_t FontSize();
    // The font table (slots 1..n; the arrays keep slot 0 unused). The sets
    // of slots and tables run the settings epilogue.
    void SetFontName(int16_t Index, const std::string& sFontName, int32_t lFontSet = -1);
    void GetFontName(int16_t Index, std::string& sFontName, int32_t& lFontSet);
    bool SetFonts(const std::vector<std::string>& sFonts, const std::vector<int32_t>& lFontsSet);
    int16_t GetFonts(std::vector<std::string>& sFonts, std::vector<int32_t>& lFontsSet);
    // The eleven pen properties by their KeloProp number: the get reads the
    // settings store; the let stores through SetKeloProperty (the row's rule),
    // then reloads the engine's pen with a session (a line-style scale also
    // redraws) or sends the change notice with the bag key without one.
    rt::Variant PenProperty(int32_t iProp);
    void PenProperty(int32_t iProp, const rt::Variant& value);
    // After a change of the palette, line styles or fonts: with the control
    // exactly Enabled and a session open, a redraw and IsChanged.
    void SettingsEpilogue();
    std::shared_ptr<xml::Document> SaveKeloPropertiesToXML();
    bool LoadKeloPropertiesFromXML(const std::shared_ptr<xml::Document>& XMLProperties);

    // ---- Item creation (control/public) ------------------------------------------------
    // The pen arguments of an item member (iStyle is the point style of a
    // point): -1 stands for the current pen; the member writes the resolved
    // values back. Vertex arrays run from 1. vItemProperties gives the item
    // properties only when it holds an array of strings (VarType 8200);
    // vRetHandles receives, on success, the new handles as an array of Longs
    // (slot 0 unused). A refused call answers 0 or False.
    struct Pen {
        int16_t iClr = -1, iWidth = -1, iStyle = -1, iLayer = -1;
    };
    using Floats = rt::OneBased<float>;
    int32_t Add_Point(float& x1, float& y1, float& z1, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_ExternalLines(std::string& sName, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_Line(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2,
                     const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_Data(const rt::Variant& vItemProperties);
    int32_t Add_Rectangle(float& x0, float& y0, float& nWidth, float& nHeight, const rt::Variant& vItemProperties,
                          Pen& pen);
    bool Add_Dim(float& x1, float& y1, float& x2, float& y2, float& OffsetD, float& xDir, float& yDir,
                 rt::Variant& vRetHandles, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_BlockLines(Floats& x1, Floats& y1, Floats& z1, Floats& x2, Floats& y2, Floats& z2,
                           const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_Block(std::string& sBlockName, float& x1, float& y1, float& z1, const rt::Variant& vItemProperties,
                      float& sScale, float& sAngle);
    int32_t Add_KLO(std::string& sKeloFile, float& x1, float& y1, float& z1, const rt::Variant& vItemProperties,
                    float& sScale, float& sAngle);
    int32_t Add_PolyLine(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen);
    // The curves through the vertices: vertex commands 506 (CSpline1), 507
    // (CSpline2), 508 (OBSpline), 509 (Bezier), 510 (CBSpline).
    int32_t Add_CSpline1(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_CSpline2(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_OBSpline(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_Bezier(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_CBSpline(Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_Arc(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2, float& xc, float& yc,
                    float& zC, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_Circle(float& xc1, float& yc1, float& zc1, float& r, const rt::Variant& vItemProperties, Pen& pen);
    int32_t Add_Ellipse(float& xc1, float& yc1, float& zc1, float& aR, float& bR, const rt::Variant& vItemProperties,
                        Pen& pen);
    bool Add_DXF(std::string& sDxfFile, std::string& sDxfLayers, float& X, float& Y, float& z,
                 const rt::Variant& vItemProperties, bool fNoText, bool fNoBlock, bool fNoDimension,
                 rt::Variant& vRetHandles);
    bool Add_SVG(std::string& sSVGFile, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                 rt::Variant& vRetHandles);
    bool Add_DWG(std::string& sDWGFile, std::string& sDWGLayers, float& X, float& Y, float& z,
                 const rt::Variant& vItemProperties, bool fNoText, bool fNoBlock, bool fNoDimension,
                 rt::Variant& vRetHandles);
    int32_t Add_LinearHatch(Floats& xV, Floats& yV, Floats& zV, float& Distance, float& Angle, bool fOutside,
                            bool fBorder, std::string& Mask, const rt::Variant& vItemProperties, Pen& pen);
    // A text item: CR LF becomes CR (written back), a scale of 0 or less 1
    // and a font number outside 1..255 1 (written back); a centred or
    // right-aligned one-line text is moved within the alignment width. The
    // pen's style is the text's alignment and is not written back.
    int32_t Add_Text(std::string& sText, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                     float& sScale, int16_t& iFontNumber, float& Angle, bool fBold, bool fItalic, bool fUnderline,
                     bool fStrikeOut, int32_t lCharSet, Pen& pen);
    // A plain text file as one text (up to the line past 30,000 characters).
    int32_t Add_TextFile(std::string& sTextFile, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                         float& sScale, int16_t& TStyle, float& sAngle, Pen& pen);
    // Chain dimensions of the whole drawing along its bottom and right side.
    bool Add_AllDimensions(float& OffsetD, float& sSmallestDim, rt::Variant& vRetHandles,
                           const rt::Variant& vItemProperties, Pen& pen);

    // ---- Handles, keys and selection; item transformation (control/public) -------------
    // Handle arrays and the arrays these members fill run 0..n with element
    // 0 unused and kept 0; an empty result is 0..0, and an array with no
    // elements counts as empty.
    using LongArr = std::vector<int32_t>;
    using VariantArr = std::vector<rt::Variant>;
    int32_t LastHandle();
    int32_t GetAllHandlesArr(LongArr& Handles, int32_t ItemType = 0, bool fzSort = false);
    int32_t MaxItems();
    int32_t GetSelectedHandlesArr(LongArr& Handles, bool fzSort = false);
    // One element per handle: the item type, the property texts (an array
    // of strings) and the geometry (an array of Singles).
    bool GetProperties(LongArr& Handles, LongArr& iType, VariantArr& vItemProperies, VariantArr& vData);
    bool SetProperties(LongArr& Handles, LongArr& iType, VariantArr& vItemProperies, VariantArr& vData);
    bool SetSelectFilter(int32_t lFilter);
    bool SetSelectRegionBoundingBox(float xMin, float yMin, float xMax, float yMax);
    bool GetSelectRegionBorders(float& xMin, float& yMin, float& xMax, float& yMax);
    bool IsSelectedItem(int32_t Handle);
    bool SelectItems(LongArr& Handles, int32_t ItemType = 0);
    bool isSelected();
    // -1 when the items cannot be looked at now.
    int32_t GetHandlesUnderSelectCursor(LongArr& Handles, bool fzSort = false);
    int32_t GetHandlesUnderArea(LongArr& Handles, float xMin, float yMin, float xMax, float yMax, bool fzSort = false);
    bool GetBoundsSelectBox(float& xMinSel, float& yMinSel, float& xMaxSel, float& yMaxSel);
    using SingleArr = std::vector<float>;
    int32_t GetSelectedPoints(SingleArr& X, SingleArr& Y, SingleArr& z);
    bool SelectPoints(const std::string& sSelectId, int32_t lPointsToSelect, SingleArr& ExistX, SingleArr& ExistY,
                      SingleArr& ExistZ, bool fBoxOn = false, bool fNoSnapAndOrtho = true);
    int32_t GetHandlesByKey(const std::string& sKey, LongArr& lHandles);
    std::string GetHandleKey(int32_t lHandle);
    bool SetHandleKey(int32_t lHandle, const std::string& sKey);
    int32_t GetHandlesArrByKeyArr(const std::vector<std::string>& sKeys, LongArr& lHandles);
    bool GetKeyArrByHandlesArr(LongArr& lHandles, std::vector<std::string>& sKeys);
    int32_t FindHandlesArrByKey(const std::string& sKey, LongArr& lHandles, bool fFindWholeWordOnly = false,
                                bool fMatchCase = false);
    int32_t MaxSelectedItems();

    bool MoveItems(LongArr& Handles, float xDist, float yDist);
    bool StretchItems(LongArr& Handles, float xOldMin, float yOldMin, float xOldMax, float yOldMax, float xNewMin,
                      float yNewMin, float xNewMax, float yNewMax);
    // With the stay flag the copies are made and Handles receives them.
    bool RotateItems(LongArr& Handles, float RotX, float RotY, float theta, bool fRotateStay = false);
    bool MirrorItems(LongArr& Handles, float mirX1, float mirY1, float mirX2, float mirY2, bool fMirrorStay = false);
    // The matrix at (1..3, 1..3).
    bool TransformItems(LongArr& Handles, const LibMath::Matrix& TransArr33, bool fTransformStay = false);
    // A factor of 0 takes the other's; both settled factors are written back.
    bool ScaleItems(LongArr& Handles, float SclBaseX, float SclBaseY, float& ScaleX, float& ScaleY,
                    bool fScaleStay = false);
    bool DeleteItems(LongArr& Handles);
    bool DeleteAllItems();
    bool DeleteKeloFile(const std::string& sFileName);
    // vIn: a parameter record's fields (KeloMove_t ... KeloScale_t) as an
    // array of Singles, the texts of a Block action, or the rows of a
    // transform matrix; errCode 1 without a session, 2 for a refusal.
    bool DoKeloAction(LongArr& InHandles, const rt::Variant& vIn, int32_t myAction, bool& fNewHandles,
                      LongArr& OutHandles, rt::Variant& vOut, int32_t& errCode);
    // iAns: 1 inside, 2 outside, 3 crossing, 4 touching from outside.
    bool ComparePolygons(int32_t hMain, int32_t hSec, int32_t& iAns);
    bool AlignItem(float& xMin, float& yMin, float& xMax, float& yMax, int32_t Handle, int32_t Align);
    bool FitToKelo();

    // ---- Attribute and text changes; geometry queries (control/public) ---------------------
    // Arrays run 0..n with element 0 unused, as the handle members' do. An
    // attribute change that rewrote the items as new records leaves their
    // new handles, ascending, in h; otherwise h stays as passed. A member on
    // an item of the wrong kind answers its neutral result and changes
    // nothing; the optional outputs are written only on success.
    using IntegerArr = std::vector<int16_t>;
    bool GetAttributes(LongArr& h, LongArr& iType, IntegerArr& iColor, IntegerArr& iWidth, IntegerArr& iStyle,
                       IntegerArr& iLayer, SingleArr& Elevation3D, SingleArr& Height3D);
    int32_t GetShapezOrder(int32_t hShape);
    // The shape rebuilt with the new z-order: its new handle, 0 when none.
    int32_t ChangeShapezOrder(int32_t hShape, int32_t zOrder);
    std::string GetShapeText(int32_t hTextShape, std::string& sFontName, bool& fBold, bool& fItalic,
                             bool& fUnderline, bool& fStrikeOut, int32_t& lCharSet);
    // An empty sFontName becomes the current font name, written back; the
    // character set is stored as given. The shape's outline is scaled by
    // the change of its line count and longest line.
    int32_t ChangeShapeText(int32_t hTextShape, const std::string& sNewText, std::string& sFontName,
                            bool fBold = false, bool fItalic = false, bool fUnderline = false,
                            bool fStrikeOut = false, int32_t lCharSet = -1);
    bool ChangeColor(LongArr& h, int16_t iColor);
    bool ChangeWidth(LongArr& h, int16_t iWidth);
    bool ChangeLineStyle(LongArr& h, int16_t iLineStyle);
    bool ChangePointStyle(LongArr& h, int16_t iPointStyle);
    bool ChangeLayer(LongArr& h, int16_t iLayer);
    int16_t GetTextFontNumber(int32_t hTextItem);
    std::string GetText(int32_t hTextItem);
    int32_t ChangeFontNumber(int32_t hTextItem, int16_t iFontNumber);
    // lCharSet -1 becomes the current character set, written back; the
    // item keeps its key under the handle returned.
    int32_t ChangeText(int32_t hTextItem, const std::string& sNewText, bool fBold, bool fItalic, bool fUnderline,
                       bool fStrikeOut, int32_t& lCharSet);
    bool ChangeElevation3D(LongArr& h, float Elevation3D);
    bool ChangeHeight3D(LongArr& h, float Height3D);
    // The distinct x and the distinct y of every vertex, each ascending.
    bool GetAllNodes(SingleArr& X, SingleArr& Y);
    bool GetShapeFill(int32_t hShape, KeloFill_t& fill);
    // The shape keeps its handle.
    bool ChangeShapeFill(int32_t hShape, const KeloFill_t& fill);
    // New property texts and geometry (from 1); the item keeps its handle.
    bool ChangeProperties(int32_t klHandle, const rt::OneBased<std::string>& sProp, const Floats& xyz);
    float GetPerimeter(int32_t lKeloHandle);
    float GetArea(int32_t lKeloHandle);
    std::string GetTextAttributes(int32_t hTextItem, std::string& sFontName, bool& fBold, bool& fItalic,
                                  bool& fUnderline, bool& fStrikeOut, int32_t& lCharSet);
    // With no counted item the extents keep the caller's values.
    bool GetBorder(LongArr& Handles, float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax);
    bool GetEllipseGeometry(int32_t klHandle, float& cx, float& cy, float& aR, float& bR, float& dAngle);
    // lTextLines is written for every kind: 1 + the CRs of its text.
    bool GetTextGeometry(int32_t klHandle, float& X, float& Y, float& dWidth, float& dHeight, float& dAngle,
                         int32_t& lTextLines);
    bool MoveNode(float xOld, float yOld, float zOld, float xNew, float yNew, float zNew, float Breadth = 0);
    // KeloOSnapType.
    int32_t GetOSnapStatus();
    bool SetCoordinate(float X, float Y, float z);
    // Segments from index 1; the count.
    int32_t GetTextVectors(const std::string& sText, const std::string& sFontName, float TextScale, bool fBold,
                           bool fItalic, SingleArr& x1, SingleArr& y1, SingleArr& x2, SingleArr& y2);
    // RGBPixels: (lWidth + 1) x (lHeight + 1) colours row after row, element
    // (x + 1, y + 1) of row y + 1 the picture's pixel (x, y).
    bool GetShapePicturePixels(int32_t klHandle, int32_t& lWidth, int32_t& lHeight, LongArr& RGBPixels);

    // ---- Block, layer and zoom members (control/public) ----------------------------------
    // A name of 1 to 8 characters that is a plain file name; an existing
    // block file of the name is kept until the new one is written. True
    // when the block action ran and the file is there.
    bool CreateBlock(LongArr& lHandles, const std::string& sBlockName, float xIns, float yIns);
    // Names and states 0..255; the count, 256.
    int16_t GetLayers(std::vector<std::string>& sLayerNames, std::vector<int16_t>& iLayerStatus);
    // Names 0..255 (CRs become blanks); states 0..255 or none (all 0), a
    // state above 7 becoming 0, in the caller's array too.
    bool SetLayers(std::vector<std::string>& sLayerNames, std::vector<int16_t>& iLayerStatus);
    // One step of the zoom factor about the mouse or the window's centre,
    // never on the zoom history; beyond the drawing area the previous
    // window instead. A step of 0 leaves the window.
    void ZoomOut();
    void ZoomIn();

    // ---- Item copies (control/public) ------------------------------------------------------
    // vRetHandles receives, when new items were made, a Long array 0..k of
    // the handles from the last one before the call plus 1 to the last
    // one after it; otherwise it stays as passed.
    bool CopyItems(LongArr& Handles, float xDist, float yDist, rt::Variant& vRetHandles);
    // The clipboard block of the items (the signature, the base point's
    // distance from their lower-left corner, the records and their
    // sections), empty when refused.
    std::vector<uint8_t> Copy_Kelo(LongArr& Handles, float& xBase, float& yBase);
    // The block's items as new items placed at (X, Y); a block whose parts
    // do not fit in it is refused with nothing changed.
    bool Paste_Kelo(float& X, float& Y, const std::vector<uint8_t>& KeloClipboard, rt::Variant& vRetHandles);
    // Offset copies inside (outside) the closed items.
    bool CopyInside(LongArr& Handles, float Offset, rt::Variant& vRetHandles);
    bool CopyOutside(LongArr& Handles, float Offset, rt::Variant& vRetHandles);

    // ---- Undo, snap, status and small members (control/public) --------------------------
    // The snap-to-step grid as the interpreter answers (reading switches snap
    // off when a current step is 0).
    float SnapToStepX();
    float SnapToStepY();
    bool SnapToStepStatus();
    bool SnapToStepSet(float stepX, float stepY);
    bool ActionInProgress();
    // The kind of the next undo and redo step (KeloUndo); the result is the
    // ring's count, or 1 when a redo step exists.
    int32_t CurrentUndo(int16_t& UndoType);
    int32_t CurrentRedo(int16_t& RedoType);
    bool CurrentXY(float& X, float& Y);
    bool SingleToLong(float xS, float yS, int32_t& xL, int32_t& yL);
    bool LongToSingle(int32_t xL, int32_t yL, float& xS, float& yS);
    // The vector hatch-pattern text (empty for 0 or more than 1,024 segments,
    // or arrays of different sizes); sScale, dX and dY written back settled.
    std::string CreateVectorHatchPattern(const Floats& x1, const Floats& y1, const Floats& x2, const Floats& y2,
                                         float& dX, float& dY, float& RotAngle, float& sScale);
    std::string CreateACADHatchPattern(const std::string& sPatFile, const std::string& sPatternName, float RotAngle,
                                       float sScale);
    std::string CreateExVectorHatchPattern(const std::string& sPatFile, const std::string& sPatternName,
                                           float xStart, float yStart, float RotAngle, float sScale);
    // The fill flags whose argument is exactly -1 (True).
    int32_t CreatePatternFlags(int16_t fStretchXOn, int16_t fStretchYOn, int16_t fBackgroundOn, int16_t fBorderOff,
                               int16_t fPolylineOn);
    bool DestroyDrawing(bool fRedraw = true);
    float UnitX();
    float UnitY();
    bool GetKeloStatus(KeloStatus_t& status);
    bool GetPictureSize(const std::string& sPictureFile, float& aWidth, float& aHeight);
    bool ClearUndoRedoMemory();
    bool GetLineStartPoint(float& X, float& Y, float& z);

    // ---- Saving, metafile and screen output (control/public) -----------------------------
    void Draw_Line(float& x1, float& y1, float& x2, float& y2, int16_t& iClr, int16_t& iWidth, int16_t& iStyle);
    bool RedrawItems(const rt::OneBased<int32_t>& Handles, int16_t iClr = -1, int32_t ItemType = 0);
    void Refresh();
    bool SaveAs(const std::string& sNewFile);
    bool PrintTohDC(gdi::HDC hDCToPrint, int32_t lWidth, int32_t lHeight, bool fSelected, int32_t lLeft, int32_t lTop,
                    float& xMin, float& yMin, float& xMax, float& yMax, float sScale = 1.0f);
    bool PrintToWMF(const std::string& sMetaFile, int32_t lWidth, int32_t lHeight, bool fSelected, float& xMin,
                    float& yMin, float& xMax, float& yMax, float sScale = 1.0f);
    bool CopyToClipboard(int32_t lWidth, int32_t lHeight, bool fSelected, float& xMin, float& yMin, float& xMax,
                         float& yMax, float sScale = 1.0f);
    // A bitmap of lWidth + 1 by lHeight + 1 pixels, written beside the file
    // and renamed in: a failure keeps the old file.
    bool PrintToBMP(const std::string& sBmpFile, int32_t lWidth, int32_t lHeight, bool fSelected, float& xMin,
                    float& yMin, float& xMax, float& yMax, float sScale = 1.0f);

    // ---- Printer and file export (control/public) ------------------------------------------
    bool AbortPrinting();
    bool PrintToPrinter(const std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xKeloMin,
                        float yKeloMin, float xKeloMax, float yKeloMax, bool fSelected, bool fLandScape,
                        bool fExtends = false, bool fPrinterDialogOn = false);
    // The same, the name written back as the print left it: the plain
    // device name of a device string, or the page count it asked for.
    bool PrintToPrinter(std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xKeloMin,
                        float yKeloMin, float xKeloMax, float yKeloMax, bool fSelected, bool fLandScape,
                        bool fExtends = false, bool fPrinterDialogOn = false);
    bool PrintToSVG(const std::string& sSVGFile, float WidthCm, float HeightCm, bool fSelected = false,
                    float xMin = 0, float yMin = 0, float xMax = 0, float yMax = 0);
    bool PrintToDXF(const std::string& sDxfFile, bool fSelected = false, float xBase = 0, float yBase = 0,
                    float zBase = 0, int16_t Version = 3);
    bool PrintToDWG(const std::string& sDWGFile, bool fSelected = false, float xBase = 0, float yBase = 0,
                    float zBase = 0, int16_t Version = 3);
    bool PrintToPLT(const std::string& sPLTFile, float& xMin, float& yMin, float& xMax, float& yMax);
    bool PrintToPIC(const std::string& sPICFile, float& xMin, float& yMin, float& xMax, float& yMax);
    // The paper table: False (outputs untouched) for an unknown code.
    static bool GetPaperSize(int32_t PaperSize, float& pWidthMM, float& pHeightMM, std::string& pDescription);

    // ---- Palette, line-style and font-table files (control/public) ---------------------
    // Palette arrays run 0..n, line-style arrays 1..m (slot 0 unused). The
    // setters run the settings epilogue whatever they answer; the savers
    // answer whether the table was written to the file (a failed write keeps
    // the old file and answers False).
    bool SavePalette(std::string& sPalFile);
    bool LoadPalette(std::string& sKELOPalFile);
    bool SetSVGPalette();
    bool SetPalColor(int16_t index0, int32_t clr);
    int32_t GetPalColor(int16_t index0);
    bool SetPalette(std::vector<int32_t>& ClrPalette);
    int16_t GetPalette(std::vector<int32_t>& ClrPalette);
    int16_t NearestPaletteIndexColor(int32_t& RGBColor);
    bool SaveLineStyles(std::string& sKELOLinFile);
    bool LoadLineStyles(std::string& sKELOLinFile);
    bool LoadACADLineStyles(std::string& sACADLinFile);
    int16_t GetLineStyleNames(std::vector<std::string>& sLineStyleNames);
    int16_t LineStyleIndexByName(std::string& sLineStyleName);
    bool SetLineStyle(int16_t Index, const std::string& sLineStyle);
    std::string GetLineStyle(int16_t Index);
    bool SetLineStyles(std::vector<std::string>& sLineStyles);
    int32_t GetLineStyles(std::vector<std::string>& sLineStyles);
    std::string CreateACADLineStyleString(std::string& sStyleFile, std::string& sStyleName);
    bool SaveFonts(std::string& sFontFile);
    bool LoadFonts(std::string& sFontFile);

    // ---- Imports and exports (control/public) ------------------------------------------
    // The readers are the exchange formats' objects (cPLT, cRTFImport,
    // cXMLImport); vRetHandles receives the new handles (slot 0 holding 0).
    // A missing file refuses silently.
    bool Add_PLT(std::string& sPLTFile, float& X, float& Y, float& z, float& sScale, float& sAngle,
                 const rt::Variant& vItemProperties, int16_t& iLayer, rt::Variant& vRetHandles);
    bool Add_RTF(std::string& sRTFFile, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                 int16_t& iLayer, rt::Variant& vRetHandles);
    bool Add_XML(std::string& sXMLFile, float& X, float& Y, float& z, rt::Variant& vRetHandles);
    // A shapefile (its ".shx" index beside it) through the shapefile reader:
    // points, shapes with the fill or polylines, one undo entry for all.
    bool Add_SHP(std::string& sSHPFile, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                 const KeloFill_t& fill, Pen& pen, rt::Variant& vRetHandles);
    // The XML drawing document of the whole drawing, made anew on each read;
    // null when the control refuses.
    std::shared_ptr<xml::Document> XMLDoc();
    bool PrintToXML(std::string& sXMLFile);
    bool PrintToSWF(std::string& sSwfFile, int32_t lWidth, int32_t lHeight, int32_t& lFrameRate, bool& fSelected,
                    float& xMin, float& yMin, float& xMax, float& yMax, int16_t& Alpha);

    // ---- Shapes, pictures and metafiles (control/public) ----------------------------------
    // The shape members: the outline (given, or a figure of the geometry
    // library) with the fill made of the Fill_ fields, stored as one shape;
    // the handle, 0 when nothing was made. nVert of the round figures is
    // written back when the circle's sector count replaced it; a fill type
    // of 254 or 255 is the picture members' own.
    int32_t Add_Shape(Floats& xV, Floats& yV, Floats& zV, const rt::Variant& vItemProperties, const KeloFill_t& fill,
                      Pen& pen, int16_t PolylineType = Polyline_pt);
    int32_t Add_ShapeEllipse(float& xc, float& yc, float& aR, float& bR, const rt::Variant& vItemProperties,
                             const KeloFill_t& fill, int32_t& nVert, Pen& pen);
    int32_t Add_ShapeCircle(float& xc, float& yc, float& r, const rt::Variant& vItemProperties,
                            const KeloFill_t& fill, int32_t& nVert, Pen& pen);
    int32_t Add_ShapeLine(float& x1, float& y1, float& x2, float& y2, const rt::Variant& vItemProperties, Pen& pen,
                          int32_t Fill_zOrder = 0);
    // pen.iStyle is the point style.
    int32_t Add_ShapePoint(float& x1, float& y1, const rt::Variant& vItemProperties, Pen& pen,
                           int32_t Fill_zOrder = 0);
    int32_t Add_ShapePolyLine(Floats& xV, Floats& yV, Floats& zV, const rt::Variant& vItemProperties, Pen& pen,
                              int32_t Fill_zOrder = 0, int16_t PolylineType = Polyline_pt);
    // A text in the current font as the pattern of a rectangle; the
    // character set -1 becomes the current one, written back.
    struct ShapeTextStyle {
        bool fBold = false, fItalic = false, fUnderline = false, fStrikeOut = false;
        int32_t lCharSet = -1;
        int32_t zOrder = 0;
        bool fBorder = false;
    };
    int32_t Add_ShapeText(const std::string& sText, float& X, float& Y, float& Height,
                          const rt::Variant& vItemProperties, float& sAngle, int16_t& iFontNumber, Pen& pen,
                          ShapeTextStyle& style);
    int32_t Add_ShapeArc(float& x1, float& y1, float& x2, float& y2, float& xc, float& yc,
                         const rt::Variant& vItemProperties, const KeloFill_t& fill, int32_t& nVert, Pen& pen);
    int32_t Add_ShapeRegularPolygon(float& xc, float& yc, float& r, int32_t& nVert, const rt::Variant& vItemProperties,
                                    const KeloFill_t& fill, Pen& pen);
    int32_t Add_ShapeRectangle(float& x0, float& y0, float& nWidth, float& nHeight, const rt::Variant& vItemProperties,
                               const KeloFill_t& fill, Pen& pen);
    // Metafiles and pictures in the box as one shape (several files or the
    // frames of an animated GIF as one bundle); iLayer -1 becomes the
    // current layer, written back.
    int32_t Add_WMF(const rt::OneBased<std::string>& sWinMetaFiles, float xMin, float yMin, float xMax, float yMax,
                    int32_t zOrder, const rt::Variant& vItemProperties, int16_t& iLayer, int32_t nMapMode = 8);
    int32_t Add_Picture(const rt::OneBased<std::string>& sPictureFiles, float xMin, float yMin, float xMax, float yMax,
                        int32_t zOrder, const rt::Variant& vItemProperties, int16_t& iLayer, int32_t nMapMode = 8);
    bool PrintToRTF(const std::string& sRTFFile, int32_t lWidth, int32_t lHeight, bool fSelected = false,
                    float xMin = 0, float yMin = 0, float xMax = 0, float yMax = 0, float sScale = 1.0f,
                    bool fRTFHeader = true);
    // The clipboard's metafile or bitmap as an item; with dX and dY 0 the
    // picture's own size. The handle, 0 when the clipboard holds neither.
    int32_t PasteFromClipboard(float& xBase, float& yBase, float dX, float dY, int32_t zOrder,
                               const rt::Variant& vItemProperties, int16_t& iLayer, int32_t nMapMode = 8);
    // A PCX picture (decoded by the image converter) at its own size from (X, Y).
    int32_t Add_PCX(const std::string& sPCXFile, float& X, float& Y, int32_t zOrder,
                    const rt::Variant& vItemProperties, int16_t& iLayer, int32_t nMapMode = 8);
    int32_t Add_AVI(const std::string& sAVIFile, float xMin, float yMin, float xMax, float yMax, int32_t zOrder,
                    const rt::Variant& vItemProperties, int16_t& iLayer);
    // The drawing rendered at lWidth x lHeight pixels as a JPEG, and what
    // the control shows as a bitmap; both written beside the target and
    // renamed in, so a failure keeps the old file.
    bool PrintToJPG(const std::string& sJPGFile, int32_t lWidth, int32_t lHeight, bool fSelected = false,
                    float xMin = 0, float yMin = 0, float xMax = 0, float yMax = 0, float sScale = 1.0f);
    bool PrintScreenToBMP(const std::string& sBmpFile);

    // The instance record.
    struct State {
        int16_t fLowMemShown = 0; // the low-memory message was shown
    };
    State mState;

protected:
    // Qt's drag and drop as the window's OLE drop notifications (the drop
    // mode 0 refuses them).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Qt's paint event only composes the surface and its overlay; the
    // control's own Paint runs after a show, a resize or a repaint request.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Keyboard, mouse, focus and visibility reach the shell's handlers as
    // the forms kit's notifications; Qt has no hit test of a window's own,
    // so a host asks the control through HitTest.
public:
    void HitTest(float& X, float& Y, int16_t& HitResult);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool afterDblClick_ = false; // the release that follows a double click gives no Click

private:
    // Test access to the private routines.
    friend struct KeloShellAccess;
    friend class cKeloHost;

    // Numbers the instance on first use, makes it current, creates its
    // engine objects when missing and stores them in the registry; each
    // failing step is reported in a box titled "SetIndex" and the next one
    // runs.
    void SetIndex();
    // Creates the engine objects, in their order; stops at the first that
    // cannot be made (the objects after it are not made).
    void CreateEngineObjects();
    // True (-1) under 10,000 KB of available physical memory; the message
    // is shown once per instance.
    int16_t CheckLowMemory();
    // Adds the objects the control made (and its engine) to its instance.s
    // parts.
    void StoreReferences();
    void ReleaseEngineObjects();
    // The shell's parts: its host, routines, timer, lens template and
    // snap marker, and the dispatch table; then creation's view-state reset.
    void MakeShell();
    // Termination (when the container did not) and the shell released.
    void EndShell();

    int32_t klIndex_ = 0;
    gdi::HDC hDC_ = 0;
    int32_t hwnd_ = 0;
    // Declared in the order they are released last to first.
    std::unique_ptr<com::Object> scrollObject_;
    KeloScrollBars* scroll_ = nullptr;
    std::unique_ptr<com::Object> geomObject_;
    cGeomLib* geom_ = nullptr;
    std::unique_ptr<cMouse> mouse_;
    std::unique_ptr<KeloInstance> instance_;
    std::unique_ptr<cKeloNav> nav_;
    std::unique_ptr<cModLb1> modLb1_;
    std::unique_ptr<cModLb1Calls> lb1Calls_;
    std::unique_ptr<KeloLinks> links_;
    // The shell; released before the engine objects it works on.
    forms::Timer* timer1_ = nullptr;
    forms::Shape* shape1_ = nullptr;
    PicControl* picControl0_ = nullptr;
    int16_t mousePointer_ = 0;
    std::unique_ptr<cKeloHost> host_;
    std::unique_ptr<KeloShell> shell_;
    std::unique_ptr<com::DispatchTable> table_;
    std::unique_ptr<KeloPublicCalls> publicCalls_;
    std::shared_ptr<com::FontObject> font_;
    // The frame of the public members: make current, then (as the member
    // asks) the guard (a session open and Enabled) and the instance check;
    // False when refused. The body runs inside the API action (StopActionsOn
    // from its start to its end, the end run on every path) unless the
    // member has no bracket of its own; an error of the body ends it there
    // and goes to the host's error handler.
    struct FrameSteps {
        bool guard = true;
        bool instanceCheck = true;
        bool bracket = true;
    };
    bool ItemFrame(const char* member, FrameSteps steps, const std::function<void()>& body);
    // The pen defaults: -1 to the current pen, then clamped; a member without
    // a line style or a point style passes a private 0 for it.
    void PenDefaults(Pen& pen, bool pointItem);
    // The item frame of a member with a pen: the properties, the pen
    // defaults, then the forward's handle.
    int32_t PenItem(const char* member, const rt::Variant& vItemProperties, Pen& pen, bool pointItem,
                    const std::function<int32_t(const rt::OneBased<std::string>& props)>& forward);
    int32_t AddCurveItem(const char* member, Floats& x1, Floats& y1, Floats& z1, const rt::Variant& vItemProperties,
                         Pen& pen, int32_t curveType);
    bool AddImport(const char* member, int16_t iType, std::string& file, std::string* layers, float& X, float& Y,
                   float& z, const rt::Variant& vItemProperties, bool fNoText, bool fNoBlock, bool fNoDimension,
                   rt::Variant& vRetHandles);
    // The handles of the array that name items of the drawing, in its order.
    int32_t KeepExistingHandles(LongArr& Handles);
    // The steps the attribute, text and query members share.
    bool ItemAttributes(int32_t handle, KeloAttributes_t& attr);
    // A text item's text as the host gave it, from the record's bytes.
    std::string HostText(const std::string& recordText);
    bool ItemGeometry(int32_t handle, int32_t& type, Floats& g);
    bool ReadShapeFill(int32_t hShape, KeloFill_t& fill);
    // Exchanges the handles of a rebuilt item and its old one in the undo
    // step of the rebuild.
    void KeepHandle(int32_t oldHandle, int32_t newHandle);
    std::string ShapeTextOf(int32_t hTextShape, std::string& sFontName, bool& fBold, bool& fItalic,
                            bool& fUnderline, bool& fStrikeOut, int32_t& lCharSet);
    int32_t ShapeTextChange(int32_t hTextShape, const std::string& sNewText, std::string& sFontName, bool fBold,
                            bool fItalic, bool fUnderline, bool fStrikeOut, int32_t lCharSet);
    bool AttributeChange(const char* member, LongArr& h, int16_t code, const rt::Variant& value);
    int32_t TextAttributeChange(int32_t hTextItem, const std::string& oldText, int16_t code,
                                const rt::Variant& value);
    int32_t TextChange(int32_t hTextItem, const std::string& sNewText, bool fBold, bool fItalic, bool fUnderline,
                       bool fStrikeOut, int32_t lCharSet);
    bool PropertiesChange(int32_t klHandle, const rt::OneBased<std::string>& sProp, const Floats& xyz);
    float Perimeter(int32_t lKeloHandle);
    float Area(int32_t lKeloHandle);
    bool Border(const rt::OneBased<int32_t>& handles, float (&box)[6]);
    // One zoom step; a call while the same member runs returns at once.
    void ZoomStep(bool out);
    bool zoomInRunning_ = false, zoomOutRunning_ = false;
    bool CopyInOut(const char* member, LongArr& Handles, int32_t method, float Offset, rt::Variant& vRetHandles);
    // The frame of the item-changing members: guard, lens closed, busy
    // pointer, the new texts drawn (when asked), the forward, then the
    // pointer and the engine's work arrays.
    bool EditFrame(const char* member, bool redrawNewText, const std::function<bool()>& forward);
    // After a font let: the redraw or the change notice.
    void FontLetDone(const char* name, bool redraw);
    // A switch of the font (bold, italic, strikethrough, underline): the
    // store's copy, the font object's field, the change notice.
    void FontSwitchLet(bool value, bool com::FontObject::*field, void (cKeloProp::*copy)(int16_t), const char* name);
    // The engine's StopTimerOn flag: the let makes the instance current.
    bool StopTimerOn();
    void StopTimerOn(bool value);
    // The file outputs' common frame: a dispatch of the API layer's answer
    // inside the guard and the API action.
    bool OutputFrame(const char* member, const std::function<bool()>& body);
    // The last step of every shape member: picture and metafile fills
    // prepared in the work folder's "TMP/" (converted, bundled), the shape
    // handed to the drawing API, the temporary files removed.
    int32_t AddShapeItem(Floats xV, Floats yV, Floats zV, KeloFill_t fill, const rt::OneBased<std::string>& props,
                         const Pen& pen, int32_t shapeType);
    // The source picture as a placeable metafile at the target path.
    bool ConvertPicture(const std::string& source, const std::string& target, int32_t mapMode);
    // Empties the hidden picture box the conversions and outputs use.
    void ClearTempPicture();
    bool WriteRTFPicture(const std::string& metafile, const std::string& rtfFile, bool fHeader);
    // Add_WMF and Add_Picture: one frame, picture (254) or metafile (255).
    int32_t AddPictureShape(const char* member, bool metafile, const rt::OneBased<std::string>& files, float xMin,
                            float yMin, float xMax, float yMax, int32_t zOrder, const rt::Variant& vItemProperties,
                            int16_t& iLayer, int32_t nMapMode);
    // The picture the conversions draw on (Pic_Temp): empty between uses.
    QImage picTemp_;
};
