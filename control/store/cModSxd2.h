// Point readers and writers of the record store, patching records in place
// in a page buffer, and the selection-string append with its limits.
// One object per instance (KeloParts::ModSxd2); reals follow the
// instance's MBF switch.
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/KeloAttributes_t.h"
#include "control/common/LibMath.h"
#include "control/common/cMemStream.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class KeloSurface;
class cAddString;
struct BlockNearArgs; // control/view/BlockWalk.h
struct LineStylesData_t;
struct SxdLineCall;

// KeloText_t: control/common/KeloAttributes_t.h

// The drawing calls a replay of the block display cache makes; the view
// implements them (ViewLinks). A replay with nothing attached is refused
// with error 91.
class FastLinesDraw {
public:
    virtual ~FastLinesDraw() = default;
    // A thin raster line in screen pixels (fIsSel -1: drawn selected).
    virtual void KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t fIsSel) = 0;
    // A wide screen line clipped to the view.
    virtual void NearShowLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t pixels,
                              int16_t fIsSel) = 0;
    // A styled segment in drawing units, dashes made again.
    virtual void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width,
                           int16_t style) = 0;
    virtual int32_t SxdSelectLine(float x1, float y1, float x2, float y2, int16_t colour, int16_t pixels) = 0;
    // The pixel width of a line width value: at least 1.
    virtual int16_t DrawFWidth(int16_t width) = 0;

    // ---- Steps of the line routine that other parts of the view fill ------------------
    // Until they land: no line-style table is loaded, a styled segment is
    // drawn solid, a point is a dot, and nothing is plotted or previewed.
    // Loads the line-style table (cModSxd2::LtypeCount stays 0 without one).
    virtual void GetLtype() {}
    // The dash walk of a styled, visible, unselected segment; call.DrawStyle
    // is a style of the table.
    virtual void DashLine(SxdLineCall& call);
    // The point path of a visible segment whose unclipped ends coincide.
    virtual void PointLine(SxdLineCall& call);
    // One segment for the plot file (unclipped ends, pixel width, style, colour).
    virtual void PushPlotLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int16_t /*width*/,
                              int16_t /*style*/, int16_t /*colour*/)
    {
    }
    // One segment appended to the transformation preview list.
    virtual void PushPreviewLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) {}
};

// What the outline painters of the view (ellipses, polygons, styled
// outlines, the preview list, the grid) ask of the engine parts around
// them: the engine's segment and circle primitives and its pen, the pick
// state, the raster calls of the grid, and the DXF, SVG and SWF writers and
// the 3D segment file. The view attaches its engine's answers; without
// them (NullPainterCalls) nothing is drawn or written and nothing is caught.
class PainterCalls {
public:
    virtual ~PainterCalls() = default;
    // ---- Engine primitives in drawing units, with the current view and pen ----
    virtual void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) = 0;
    virtual void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width,
                           int16_t style) = 0;
    virtual void SxdCircle(float x, float y, float radius, int16_t colour) = 0;
    // True when the segment meets the pick box (the pick state may change).
    virtual bool SxdSelectLine(float x1, float y1, float x2, float y2, int16_t colour) = 0;
    // The pick state mselect: 0 once a record was caught.
    virtual int16_t GiveSelect() = 0;
    // Output mode, selection colour and marker, draw width and style,
    // background colour of the engine.
    virtual void GetCurrentGraphClretc(int16_t& where, int16_t& SelClr, int16_t& SelPoi, int16_t& DrawPax,
                                       int16_t& DrawStyle, int16_t& BakRnd) = 0;
    // The current pen width for the exporters.
    virtual int16_t DrawWidth() = 0;
    // True while the drawing is printed to an outside device context.
    virtual bool NoApiCircle() = 0;
    // ---- Raster calls of the grid (pixels) -------------------------------------
    virtual int32_t DrawMode() = 0;
    virtual void DrawMode(int32_t mode) = 0;
    virtual void KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t fIsSel) = 0;
    virtual void KeloPSet(int32_t x, int32_t y, int16_t colour, int16_t fIsSel) = 0;
    virtual void MouseHide() = 0;
    virtual void MouseShow() = 0;
    // ---- Writers ------------------------------------------------------------------
    virtual void SetDxfStyle(int16_t style) = 0;
    virtual void DXFLine(float x1, float y1, float z1, float x2, float y2, float z2) = 0;
    virtual void dxfCIRCLE(float x, float y, float z, float radius) = 0;
    virtual void SvgAddCircle(const std::string& id, float x, float y, float radius, int32_t fill, int32_t stroke,
                              int16_t width) = 0;
    virtual void SvgPushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2) = 0;
    virtual void SvgAddKeloPolyline(const std::string& id, int32_t stroke, int16_t width) = 0;
    virtual void SwfAddCircle(float x, float y, float radius, int32_t colour, int32_t fill, float width,
                              bool noFill) = 0;
    virtual void SwfPushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2) = 0;
    virtual void SwfAddKeloPolyline(int32_t colour, float width) = 0;
    // One stroke of a text: an SVG line element, an SWF line.
    virtual void SvgAddLine(const std::string& id, float x1, float y1, float x2, float y2, int32_t colour,
                            int16_t width) = 0;
    virtual void SwfAddLine(float x1, float y1, float x2, float y2, int32_t colour, float width) = 0;
    // A line of a Windows-font text as one text element: DXF TEXT (an empty
    // style becomes "STANDARD"), SVG text, SWF text; and one label of the
    // plotter file.
    virtual void DxfTEXT(float x, float y, float z, float height, float angle, std::string& style,
                         const std::string& text) = 0;
    virtual void SvgAddText(const std::string& id, const std::string& text, const std::string& font, float x,
                            float y, float size, bool bold, bool italic, float angle, int32_t colour,
                            int16_t width) = 0;
    virtual void SwfAddText(const std::string& text, const std::string& font, float x, float y, float height,
                            float angle, int32_t colour, bool bold, bool italic) = 0;
    virtual void SetPLTText(const std::string& text, float x, float y, float height, float spacing, float angle,
                            int16_t colour) = 0;
    virtual void Write3Dxyz(int16_t polyState, float x1, float y1, float z1, float x2, float y2, float z2,
                            float elevation, float height, int16_t plane, int16_t colour, int16_t width,
                            int16_t style) = 0;
};

// Draws nothing, writes nothing, catches nothing; output mode 0, pen 0.
class NullPainterCalls : public PainterCalls {
public:
    void SxdLine(float, float, float, float, int16_t) override {}
    void SxdLineEx(float, float, float, float, int16_t, int16_t, int16_t) override {}
    void SxdCircle(float, float, float, int16_t) override {}
    bool SxdSelectLine(float, float, float, float, int16_t) override { return false; }
    int16_t GiveSelect() override { return 1; }
    void GetCurrentGraphClretc(int16_t& where, int16_t& SelClr, int16_t& SelPoi, int16_t& DrawPax,
                               int16_t& DrawStyle, int16_t& BakRnd) override
    {
        where = 0;
        SelClr = 0;
        SelPoi = 32001;
        DrawPax = 1;
        DrawStyle = 0;
        BakRnd = 0;
    }
    int16_t DrawWidth() override { return 1; }
    bool NoApiCircle() override { return false; }
    int32_t DrawMode() override { return 13; }
    void DrawMode(int32_t) override {}
    void KeloLine(int32_t, int32_t, int32_t, int32_t, int16_t, int16_t) override {}
    void KeloPSet(int32_t, int32_t, int16_t, int16_t) override {}
    void MouseHide() override {}
    void MouseShow() override {}
    void SetDxfStyle(int16_t) override {}
    void DXFLine(float, float, float, float, float, float) override {}
    void dxfCIRCLE(float, float, float, float) override {}
    void SvgAddCircle(const std::string&, float, float, float, int32_t, int32_t, int16_t) override {}
    void SvgPushPolyLineVertices(int32_t, float, float, float, float) override {}
    void SvgAddKeloPolyline(const std::string&, int32_t, int16_t) override {}
    void SwfAddCircle(float, float, float, int32_t, int32_t, float, bool) override {}
    void SwfPushPolyLineVertices(int32_t, float, float, float, float) override {}
    void SwfAddKeloPolyline(int32_t, float) override {}
    void SvgAddLine(const std::string&, float, float, float, float, int32_t, int16_t) override {}
    void SwfAddLine(float, float, float, float, int32_t, float) override {}
    void DxfTEXT(float, float, float, float, float, std::string&, const std::string&) override {}
    void SvgAddText(const std::string&, const std::string&, const std::string&, float, float, float, bool, bool,
                    float, int32_t, int16_t) override
    {
    }
    void SwfAddText(const std::string&, const std::string&, float, float, float, float, int32_t, bool, bool) override
    {
    }
    void SetPLTText(const std::string&, float, float, float, float, float, int16_t) override {}
    void Write3Dxyz(int16_t, float, float, float, float, float, float, float, float, int16_t, int16_t, int16_t,
                    int16_t) override
    {
    }
};

// The fields of a text-pattern string (the pattern text of a shape that
// shows a Windows-font text), in the order they are stored.
struct TextPattern_t {
    int32_t NameLength = 0, TextLength = 0;
    std::array<float, 9> Reals{};
    int32_t Weight = 0;
    int16_t Italic = 0, Underline = 0, StrikeOut = 0;
    int32_t CharSet = 0;
    int16_t Reserved1 = 0, Reserved2 = 0;
    std::string FontName, Text;
};

// What the stroke-font renderer keeps of the loaded font (the view's
// reader of the font file); the store only owns it.
class StrokeFontCache {
public:
    virtual ~StrokeFontCache() = default;
};

// One call of the text renderer with its arguments (control/view).
struct SxdTextCall;

class cModSxd2 {
public:
    explicit cModSxd2(const KeloParts& parts);
    cModSxd2(const cModSxd2&) = delete;
    cModSxd2& operator=(const cModSxd2&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }

    // The 12 bytes at the 0-based offset into xyz[1..3] (xyz holds 4). A
    // point outside the page is rt::Error 9 (the walk's steps resume it).
    void getsxdXYZpoints(std::span<const uint8_t> page, uint16_t midcn, float* xyz);
    void putsxdXYZpoints(std::span<uint8_t> page, uint16_t midcn, const float* xyz);
    // Six values, 24 bytes (xyz holds 7).
    void putsxdXYZpoints2(std::span<uint8_t> page, uint16_t midcn, const float* xyz);
    std::string MakeMksFour(float a, float b, float c, float d);
    // cn := cn + xyzw; tesera := cn - one; the point at offset tesera.
    void GetXYZp(std::span<const uint8_t> page, int16_t xyzw, int16_t& tesera, int16_t& cn, int16_t one, float* xyz);
    // Four points (an arc: centre, radii, start, end; a text: insertion
    // point, scales, cell, first corner) and with IsText 1 three more; each
    // offset out is where its point was read. Points hold 4 values (1..3).
    void DiabasmaXYZ(std::span<const uint8_t> page, int16_t& cn, int16_t xyzw, int16_t& tria, int16_t& tesera,
                     int16_t& pente, int16_t& eji, int16_t& epta, int16_t& okto, int16_t& ennea, float* xyzC,
                     float* xyzR, float* xyzE1, float* xyzE2, float* xyzE3, float* xyzE4, float* xyzE5,
                     int16_t IsText);
    // The text of a text item: its font string split off, a file reference
    // replaced by the file's lines (only for a file in the drawing's data
    // folder; otherwise the text stays as written), lines and characters
    // counted.
    KeloText_t GetKeloText(const std::string& item, int16_t style);
    // The file a text names, when it lies in the data folder itself (a
    // relative name is taken from there); empty otherwise: a text comes
    // with a drawing from anywhere and must not reach other files.
    static std::string DataFolderFile(const std::string& dataDir, std::string name);

    // ---- Text-pattern strings and the text cell (control/construct) -------------------
    // The fields of the string at their fixed places; 0 (the record
    // emptied) when the string is shorter than the fixed part or its name
    // and text lengths are negative or run past its end, else -1.
    int16_t ReadTextPatternString(const std::string& pattern, TextPattern_t& record);
    // The record packed (the lengths from its name and text); its length.
    int32_t MakeTextPatternString(std::string& pattern, const TextPattern_t& record);
    std::string CreateTextPatternString(const std::string& sText, const std::string& sFontName, int32_t lCharSet,
                                        int32_t TxtWeight, int16_t fItalic, int16_t fUnderline, int16_t fStrikeOut);
    // -1 with the text, font name, character set, weight and the three
    // flags (-1 or 0); 0 with empty outputs for a string that does not decode.
    int16_t GetPatternStringTextData(const std::string& sStr, std::string& sText, std::string& sFontName,
                                     int32_t& lCharSet, int32_t& TxtWeight, int16_t& fItalic, int16_t& fUnderline,
                                     int16_t& fStrikeOut);
    // The text cell of a font number or style: the settings' initial text
    // width and height, the same for every number.
    void InfoTextStyle(int16_t style, float& width, float& height);
    // Nothing is ever moved out of memory: both reports 0.
    void MemoryManag(int16_t& moved, int16_t& error)
    {
        moved = 0;
        error = 0;
    }
    // Appends the piece unless the string would pass bufmax bytes; False
    // when refused.
    bool addinselstr(std::string& selectStr, std::string_view piece, int32_t bufmin, int32_t bufmax);

    // The format version of a drawing file from its first 30 bytes; 0 when
    // it cannot tell.
    static float GetKeloFileVer(std::string_view fileName);

    // ---- The line renderer's copy of the view (control/view) ----------------------
    int32_t xminv1 = 0, xmaxv1 = 0, yminv1 = 0, ymaxv1 = 0;
    float minx1 = 0, miny1 = 0, maxx1 = 0, maxy1 = 0;
    float selx1m = 0, selx2m = 0, sely1m = 0, sely2m = 0;
    int16_t OnlyCircleOn = 0;
    bool fNewZoom = false; // set by every zoom range: rebuild the cached view values
    void PassMinScrView(int32_t xminv, int32_t xmaxv, int32_t yminv, int32_t ymaxv, float minx, float miny,
                        float maxx, float maxy);
    void passelxym(float selx1m, float selx2m, float sely1m, float sely2m, int16_t OnlyCircleOn);

    // ---- Line and circle routines (control/view) ------------------------------------
    int16_t fNoWidth = 0;    // 1: every pixel width is 1
    int16_t LtypeCount = 0;  // styles in the line-style table; 0 = not loaded
    // World and pixel values of the previous segment's two clipped ends.
    struct EndPoint {
        float wx = 0;
        int32_t px = 0;
        float wy = 0;
        int32_t py = 0;
    };
    EndPoint EndPointCache[2];
    // One segment in drawing units: clipped to the window, mapped to pixels,
    // offered to the object snap, captured for the output mode and drawn
    // plain, wide, dashed or as a point. The end points are never changed;
    // DrawStyle becomes 1 when it lies beyond the line-style table. Pixel
    // overflow raises error 6.
    void NearSxdLine(float& sx1, float& sy1, float& sx2, float& sy2, int16_t& atr, float& minx, float& miny,
                     float& maxx, float& maxy, int32_t& xminv, int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv,
                     int32_t& minscrx, int32_t& minscry, float& Xhorind, float& synt, int32_t& scrwy,
                     float& pointW, int16_t& where, int16_t& inwinsel, int16_t& SelClr, int16_t& SelPoi,
                     int16_t& DrawPax, int16_t& DrawStyle, int16_t& BakRnd, int32_t& iStack);
    // One pixel segment, plain or wide (the view box is not used).
    void NearShowLine(int16_t Paxos, int16_t fIsSel, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t Lxrv,
                      int32_t xminv, int32_t yminv, int32_t xmaxv, int32_t ymaxv);
    // Pixel width of a width value: times the surface's pixel resolution
    // when it has one (halves to even), 1 without widths, at least 1.
    int16_t DrawFWidth(int16_t myW);
    // The same with widths on, on the instance's surface found.
    int16_t DrawFWidth(int16_t myW, KeloSurface& surface);
    // A full circle in drawing units on the screen, with the line routine's
    // view and pen arguments (captures nothing, ignores the line style).
    void NearSxdCircle(float& sx1, float& sy1, float& r, int16_t& atr, float& minx, float& miny, float& maxx,
                       float& maxy, int32_t& xminv, int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv,
                       int32_t& minscrx, int32_t& minscry, float& Xhorind, float& synt, int32_t& scrwy,
                       float& pointW, int16_t& where, int16_t& inwinsel, int16_t& SelClr, int16_t& SelPoi,
                       int16_t& DrawPax, int16_t& DrawStyle, int16_t& BakRnd, int32_t& iStack);
    // The pick test of a segment against the selection box (wholly inside
    // while inwinsel is set). A hit copies the segment into the
    // intersection segment (intersecon) or, while selecton is below 3,
    // moves the pick point onto the segment nearest the box centre
    // (selecton 1: the box becomes the segment); mselect := 0; True.
    // Otherwise False and nothing changes.
    bool FastNearsxdselectline(float sx1, float sy1, float sx2, float sy2, int16_t atr, float& selx1m,
                               float& sely1m, float& selx2m, float& sely2m, float& selxc, float& selyc,
                               int16_t& mselect, float& icx1, float& icy1, float& icx2, float& icy2,
                               int16_t intersecon, int16_t selecton, int16_t inwinsel);
    // Both pixel points moved into the view box (corners in any order).
    static void CheckRangePoints(int16_t& x1m, int16_t& y1m, int16_t& x2m, int16_t& y2m, int32_t& xminv,
                                 int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv);
    // okadd 1 and the piece appended, unless the new length in characters
    // would be greater than both limits (okadd 0, text unchanged).
    void addinselstr(std::string& aA, std::string_view ff, float pr1, float pr2, int16_t& okadd);
    void addInAddStr(cAddString& sObjStr, std::string_view ff, float pr1, float pr2, int16_t& okadd);
    // The status-line layer label: "Layer" and the layer number, filled
    // with blanks on the right to 8 characters (a longer one is not cut).
    void SetCurLCW(int16_t layer, int16_t colour, int16_t width);
    std::string CurLCW;
    // The old design's message hook: nothing.
    void sxdputmhn() {}

    // ---- Drag box (control/interp) -------------------------------------------------------
    // A drag begins at the click (dragon 1), or its moving corner follows
    // the pointer; zoom input inside the window takes the engine mouse.
    void DragStart(int32_t& xMouse, int32_t& yMouse, int16_t& dragon, int32_t& drgx1m, int32_t& drgy1m,
                   int32_t& drgx2m, int32_t& drgy2m, int32_t klikx, int32_t kliky, int16_t zoomon, int16_t nowin,
                   int32_t xminv, int32_t xmaxv, int32_t yminv, int32_t ymaxv);
    // The pick box around the pointer, clipped to the view; with mselect 1
    // (and no box being dragged) its corners become the ordered world box.
    void SelectStauros(int32_t xms, int16_t selectw, float horind, int32_t yms, int32_t xminv, int32_t yminv,
                       int32_t xmaxv, int32_t ymaxv, int16_t Stclr, int16_t mselect, int16_t selecton, float& selx1m,
                       float& sely1m, float& selx2m, float& sely2m);
    // The coordinate-text hook of the polling step: the old text screen's,
    // nothing here.
    static void StauroNhma(int16_t /*OrthoOn*/, const std::string& /*text*/, float /*x*/, float /*y*/) {}
    // Ends a box drag at klikx, kliky: dragoff 1 for a box with width and
    // height, else the click taken back during a selection or point input.
    // Each call is also recorded (the latest 1000) with the drag flags and
    // the click it came with.
    void DragEnd(int16_t& dragon, int16_t& dragoff, int32_t& drgx1m, int32_t& drgy1m, int32_t& drgx2m,
                 int32_t& drgy2m, int32_t& klikx, int32_t& kliky, int16_t& selecton, int16_t& selectoff,
                 int16_t& lineon, int16_t& zoomon);
    struct DragEndCall {
        int16_t dragon = 0, dragoff = 0;
        int32_t klikx = 0, kliky = 0;
        bool operator==(const DragEndCall&) const = default;
    };
    std::vector<DragEndCall> DragEndCalls;
    // Draws the rubber box of a drag in the not-xor pen, or erases it when
    // it is drawn; only a box of two different corners inside the view.
    // Each call's four corners are also recorded (the latest 1000).
    void MakeDragSxdBox(int16_t selectw, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t xminv,
                        int32_t yminv, int32_t xmaxv, int32_t ymaxv, int16_t Stclr);
    std::vector<std::array<int32_t, 4>> DragBoxCalls;

    // ---- Block transforms and colours ------------------------------------------------------
    // Decodes a transform part (dimension byte, kind byte, nine Singles row
    // by row) into the 3 x 3 matrix: kind 0 and the exact identity when
    // every element is within 0.0001 of it. ok 0 (identity, flags 0) when
    // the text is shorter than 38 bytes or a value is not finite.
    void GetBlockTrans(std::string_view text, LibMath::Matrix& matrix, int16_t& BLKdim3, int16_t& BLKtrans,
                       int16_t BLKlen, int16_t& ok);
    // The colours a block is drawn in: passed on unchanged.
    static void BlockColor(int16_t& colour, int16_t& BakRnd, int16_t& SelPoi, int16_t& SelClr);

    // ---- Block display cache -------------------------------------------------------------
    // Segments a block insert produced, recorded per insert record (keyed by
    // its address) in blocks of at most 1,450 items of 22 bytes held in
    // extended memory, and replayed instead of walking the block again.
    static constexpr int32_t FastItemBytes = 22;
    static constexpr int32_t FastCapacity = 1450;
    // "[" + page + "~" + offset + "]" in upper-case hexadecimal digits.
    static void FileFastLines(int16_t nowi, int16_t ap, std::string& fl);
    // noexist 1 in selection mode (mselect 1) or when the record has no cache.
    void ExistFastLines(int16_t mselect, int16_t nowi, int16_t ap, int16_t& noexist);
    // An empty line buffer for the record; old 1 when it has a cache.
    int16_t OpenFastLines(float& old, int16_t nowi, int16_t ap);
    void PushFastLines(float sx1, float sy1, float sx2, float sy2, int16_t atr, int16_t DrawPax, int16_t DrawStyle);
    // Stores the buffer as one block of the current record. A block that
    // cannot be kept drops the record's cache, so the next pass records it
    // again.
    void SaveFastLines();
    void CloseFastLines();
    // Replays the record's cache, or sets where to 3 (record it now). A
    // selection test (cclrb -1) ends with cclrb -2 at the first segment in
    // the window.
    void ShowFastLines(int16_t& where, int16_t nowi, int16_t ap, float minx, float maxx, float miny, float maxy,
                       int16_t& cclrb, int16_t SelPoi, int16_t SelClr, int16_t BakRnd, int16_t DoTrns,
                       const LibMath::Matrix& mat2, float horind, int32_t minscrx, int32_t minscry, float synt);
    // Draws nrecs items of one block held in Fast (16-bit words).
    void AsmFastShowLines(int16_t DoTrns, float minx, float maxx, float miny, float maxy,
                          const std::vector<int16_t>& Fast, int32_t nrecs, const LibMath::Matrix& mat2,
                          float horfactor, int32_t minscrx, int32_t minscry, float synt, bool Nofast,
                          int16_t& cclrb, int16_t SelPoi, int16_t SelClr, int16_t BakRnd);
    void KillXMemFastLines(std::string_view fl);
    void KillFastLines(int16_t nowi, int16_t ap);
    void KillAllFastMem();
    // The cache index (its values are the records' block descriptors).
    cMemStream& FastIndex() { return fastIndex_; }
    // The view's drawing calls; null detaches them.
    void Draw(FastLinesDraw* draw) { draw_ = draw; }
    // The attached drawing calls; error 91 when none are attached.
    FastLinesDraw& Draw();

    // ---- Line styles (control/view) ------------------------------------------------
    // Styles 1..LtypeCount (index 0 unused; LtypeCount is declared with the
    // line routine). Elements in drawing units before scaling: positive
    // dash, negative gap, 0 dot; LtypeLength the sum of their absolute values.
    std::vector<int16_t> LtypeElementCount;
    LibMath::Matrix LtypeElements; // (style, element)
    std::vector<float> LtypeLength;
    std::vector<std::string> LtypeNames;
    float LtypeScale = 0;
    float PlotPointRadius = 0;
    // Loads the table from "ltype.opt" of the options folder (any letter
    // case). A missing file changes nothing; a style count that is no whole
    // number 0..255, or a file that ends before its styles, loads nothing.
    void GetLtype();
    // Takes the table and rewrites the options file (the one found, else
    // "ltype.opt") through a new file renamed into place; a failure raises
    // the file system's error and keeps the old file.
    void SetLineStylesData(const LineStylesData_t& data);
    // ---- Polling of mouse and keys (control/interp) -----------------------------------
    // One polling step: the pending key, one poll of the mouse bridge, the
    // snap, the crosshair when the pointer moved, the event code of what
    // the mouse did and the click positions that zoom, selection and line
    // input need. False when the container refused the click.
    bool FastSxdKleidi(std::string& cs, int16_t& SnapOn, float& GridMdx, float& GridMdy, int32_t& xminv,
                       int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv, int16_t& eventmouse, int16_t& OrthoOn,
                       int16_t& stauroson, int16_t& oldstauros, int16_t& oldselecton, int32_t& oldxm,
                       int32_t& oldym, int16_t& nowin, int16_t& checkclick, int16_t& selecton, int16_t& lineon,
                       int16_t& zoomon, int16_t& oldeventm, int16_t& klikevent, int32_t& klikx, int32_t& kliky,
                       int16_t& Click, int16_t& Mmove);
    // A right click stored at a new position cancels (Mcancel 1); the
    // bridge reports only left clicks, so this stays quiet.
    void MouseCancel(int16_t& Mcancel);
    // Kept between polling steps: the stored click's position at the end
    // of the last step, the last mouse type other than no mouse, and the
    // position of the last click MouseCancel reported.
    int16_t PollEndX = 0, PollEndY = 0;
    float PollMouseType = 0;
    int16_t CancelX = 0, CancelY = 0;
    // No maths coprocessor is used: Mchip and the kept chip value become 0.
    void MathChipInit(int16_t& Mchip)
    {
        Mchip = 0;
        MathChip = 0;
    }
    // Keeps the wish for the coprocessor; 0 makes the kept chip value 0.
    void SetMathWant(int16_t MathE)
    {
        MathWant = MathE;
        if (MathE == 0)
            MathChip = 0;
    }
    int16_t MathChip = 0, MathWant = 0;
    void SetLtypeScale(float LtpScl, float pointR)
    {
        LtypeScale = LtpScl;
        PlotPointRadius = pointR;
    }
    void GetStyleParaM(float& LtScl, float& pointR)
    {
        LtScl = LtypeScale;
        pointR = PlotPointRadius;
    }
    // "" for 0 and without a table; "CONTINUOUS" beyond it.
    std::string sLineStyleName(int16_t iStyle);
    // The DXF LTYPE table into the file open under dxffl (nothing for 0).
    void DxfStyles(int16_t dxffl);
    // The dash walk of a segment (x1, y1)-(x2, y2) with style s whose
    // clipped pixel ends lie pixelLength apart: each dash and dot (a piece
    // of no length) goes to piece in drawing units. False when the segment
    // is to be drawn solid instead (pattern longer than the segment, of no
    // length, denser than the pixels, or a segment over 10,000,000 long).
    bool DashWalk(int16_t s, float x1, float y1, float x2, float y2, float pixelLength,
                  const std::function<void(float, float, float, float)>& piece);
    // Style s laid along a straight line from 0: a piece of length half, n
    // whole patterns, a piece of length half; draw(from, to) for every dash
    // and dot (from = to), gaps skipped.
    void LayPattern(int16_t s, double n, float half, const std::function<void(float, float)>& draw) const;

    // ---- Point markers (control/view) -----------------------------------------------
    // The marker radius in drawing units: the fixed size of the settings,
    // else at least their minimum size, else R.
    float PointMarkerRadius(float R);
    struct MarkerFigure {
        std::vector<std::array<float, 4>> strokes; // x1, y1, x2, y2 in drawing units
        int16_t circle = 0;                        // 1 outline, 2 filled, radius R / sqrt 2
    };
    // The strokes of point type t (not 0) around (x, y) at radius R.
    static MarkerFigure PointMarker(int16_t t, float x, float y, float R);

    // ---- Grid and snap (control/view) ----------------------------------------------------
    // The grid over the shown window in the grid colour: lines or dots at
    // least 2 pixels apart. Nothing for a step product of 0, a scale of 0,
    // or steps the coordinates cannot advance by.
    void ShowSxdGriD(float& stepX, float& stepY, int16_t& colour, float& minx, float& miny, float& maxx,
                     float& maxy);
    // With the flag on, the point snaps to the settings' snap grid; maa 1
    // when it moved. A step product of 0 turns the flag off.
    void StrogSnap(int16_t& snapFlag, float& stepX, float& stepY, float& x, float& y, int16_t& maa);

    // ---- Transformation preview list (control/view) -------------------------------------
    // Segments k = 1..MemLinesCount at MemLines[4k - 4 .. 4k - 1].
    std::vector<float> MemLines;
    int32_t MemLinesCount = 0;
    int32_t MemLinesCapacity = 0;
    int16_t MemLinesOn = 0;
    // Senrg 0 start, 1 append, 2 draw through mat2, -1 clear.
    void ShowMemLines(int16_t& Senrg, float& x1, float& y1, float& x2, float& y2, int16_t& atr,
                      const LibMath::Matrix& mat2, float horind, int32_t minscrx, int32_t minscry, float synt);
    void EraseMemLines();
    void ShowTranfLine(float& x1, float& y1, float& x2, float& y2, const LibMath::Matrix& mat2, int16_t& atr);

    // ---- Ellipses, polygons and styled outlines (control/view) -------------------------------
    // 3D status of the walk.
    int16_t D3On = 0, D3Plane = 0;
    float D3Z1 = 0, D3Z2 = 0;
    int16_t ElClipOn = 0;
    float ElClipX1 = 0, ElClipY1 = 0, ElClipX2 = 0, ElClipY2 = 0;
    int16_t DivEll = 0;       // 1 division markers, 2 explode string
    int16_t MakeVertOn = 0;   // -1 DXF lines, 3 area, 4 perimeter, other: collect vertices
    int16_t VRec = 0;
    std::string NewVrt;
    float EllpseArea = 0;
    std::string ExpEllStr;
    int16_t PolyOn3D = 0;
    int16_t CurPax = 0, CurStyl = 0;
    using Props = std::vector<std::string>;
    void SxdEllipse(float& Bsx1, float& Bsy1, float& BaRc, float& BbRc, float& Becx1, float& Becy1, float& Becx2,
                    float& Becy2, int16_t& atr, int16_t& pax, int16_t& iDrawStyle, float& elx1, float& ely1,
                    float& elx2, float& ely2, int16_t& Atransf, const LibMath::Matrix& mat2, int16_t& ArcRange,
                    int16_t& DivideArc, int16_t& DxfOutOn, const Props& sProperties, const std::string& sKey);
    void ShowUnTransfEllipse(float xc, float yc, float aaR, float bbR, float& ecx1, float& ecy1, float& ecx2,
                             float& ecy2, int16_t& atr, int16_t& iDrawPax, int16_t& iDrawStyle, int16_t DivideArc,
                             const Props& sProperties);
    void ShowPolygonEllipse(float& fx, float& fy, float& aR, float& bR, int16_t& DoTrans, const LibMath::Matrix& mat2,
                            float& nber, int16_t& atr, int16_t& pax, int16_t& iDrawStyle, const Props& sProperties,
                            const std::string& sKey, int16_t& ArcRange, float& elx2, float& elx1, float& ely2,
                            float& ely1);
    void SetPolygDivIsOn(int16_t divEll, std::string& expEllStr);
    void SetMakeVertEllipse(int16_t makeVertOn, int16_t vRec);
    void GetAreaEllipse(float& area, std::string& newVrt);
    // -1 drawn, 0 not drawn (the caller draws the plain outline).
    int16_t DrawStyleEllipse(float xc, float yc, float aR, float bR, int16_t nVert, int16_t atr, int16_t pax,
                             int16_t iDrawStyle, int16_t iTrans, const LibMath::Matrix& mat2d);
    static void DegreesToXY(float CenterX, float CenterY, float theta, float radiusX, float radiusY, float& x,
                            float& y);
    // Vertices from index 1; the arrays are not changed.
    int16_t DrawStyleShape(const std::vector<float>& xV, const std::vector<float>& yV, int16_t atr, int16_t pax,
                           int16_t iDrawStyle, int16_t iTrans, const LibMath::Matrix& mat2d, int16_t fShape,
                           int16_t fClosed);
    void MakeShowPolygon(int16_t BoxOn, int16_t ekind, float fx, float fy, float nX, float nY, float& r, float nber,
                         int16_t& atr, const Props& sProperties, const std::string& sKey);
    void PolygonDrawOrSelect(float& xx1, float& yy1, float& xx2, float& yy2, int16_t& atr);
    void ShowRectWithCross(float fx, float fy, float nX, float nY, int16_t atr);
    // ---- Polylines collected by the walk's edit jobs (control/view) ----------------
    // Appends the segment as six packed Singles unless the text would pass
    // both 4,000 and 9,600 bytes; ok 1 when appended, else 0.
    void AddInPolyline(std::string& text, float x1, float y1, float z1, float x2, float y2, float z2, int16_t& ok);
    // ---- Record copies (control/construct) -----------------------------------------------
    // Appends the point xyz[1..3] moved, as three packed Singles.
    void AddObjXYZdist(cAddString& builder, const float* xyz, float dx, float dy, float dz);
    // Appends the points xyz[1..3] and xyz[4..6], each moved, as six packed Singles.
    void AddObjXYZdist2(cAddString& builder, const float* xyz, float dx, float dy, float dz);
    // Appends one segment as six packed Singles unless the builder would
    // pass 9,600 characters; ok 1 when appended, else 0.
    void AddInPolylineAddstr(cAddString& builder, float x1, float y1, float z1, float x2, float y2, float z2,
                             int16_t& ok);
    // The painters' calls; NullPainterCalls when none are attached.
    void Painter(PainterCalls* calls) { painter_ = calls; }
    PainterCalls& Painter() { return painter_ ? *painter_ : nullPainter_; }

    // ---- Block walk (control/view) -------------------------------------------------------
    // What the block walk keeps across the chunks and levels of one main
    // walk: the extents of the block's drawn segments (max x, min x, max y,
    // min y, max z, min z; widened while NewBlRange is 1), the intersection
    // its pick found (IntersectionFound 1, the point in HitSegment x1, y1) or
    // the range box of a picked arc (HitSegmentOk 1, HitSegment x1, y1, x2,
    // y2), the slots written to "~rest.tmp" since the queue was last empty,
    // and the elevation of the top-level insert.
    std::array<float, 6> BlockExtents{};
    int16_t IntersectionFound = 0, HitSegmentOk = 0;
    std::array<float, 4> HitSegment{};
    int32_t RestCount = 0;
    // Where each slot of "~rest.tmp" starts (0-based) and its record's
    // length (its 4 elevation bytes follow), slot n at index n - 1.
    std::vector<std::array<int64_t, 2>> RestSlots;
    // The blocks (their paths) from a top-level insert down to the one being
    // walked, the same for the block that queued each slot, and those of the
    // slot taken last: a queued insert of a block already on its chain is
    // not walked, so a block that inserts itself, directly or through
    // others, is drawn once at each level it does not repeat.
    std::vector<std::string> RestChain, RestTakenChain;
    std::vector<std::vector<std::string>> RestSlotChains;
    float D3BaseZ = 0;
    // Walks one chunk of block records with the arguments ShowBlocks hands
    // over (control/view/BlockWalk.h).
    void ShowBlockNear(BlockNearArgs& a);
    // BlockExtents, IntersectionFound, HitSegment and HitSegmentOk out.
    void GetMinXYZ1near(float& dmaxx, float& dminx, float& dmaxy, float& dminy, float& dmaxz, float& dminz,
                        int16_t& interoff, float& lx1m, float& ly1m, float& lx2m, float& ly2m, int16_t& okd1);
    // ---- Text renderer (control/view) -------------------------------------------------
    // A text item drawn, measured, pick-tested or exported in the stroke
    // fonts: its box (x1 .. y2, the stored one in; the measured one out
    // while ArcRange is not 0), origin (px3, py3), scales (px4, py4), cell
    // (px5, py5), colour atr (-1 asks for the pick test: -2 when hit), font
    // number (-1 closes the font; above 247 the stroke font number - 247
    // forced), transform kind and matrix, the outline-box flag, the block
    // flag, the alignment (iStyle) and the SVG element id (sKey).
    void SxdText(int16_t& DxfOutOn, const std::string& TextStr, float& x1, float& y1, float& x2, float& y2,
                 float& px3, float& py3, float& px4, float& py4, float& px5, float& py5, int16_t& atr,
                 int16_t& FontNo, int16_t& Atransf, const LibMath::Matrix& mat2, int16_t& ArcRange,
                 int16_t& FastTextOn, int16_t fBlock, int16_t& iStyle, const std::string& sKey);
    // The Windows-font line step of a text (its device text, outlines and
    // native text elements); outline 1 when it draws an item's or a file
    // line's outline for printer output in place of the strokes.
    void SxdWinText(SxdTextCall& call, const std::string& text, int16_t outline);
    // The stroke font loaded, and released.
    int16_t FontNo = 0;    // the font number whose file is loaded
    int16_t Loaded = 0;    // 1 while a font is loaded
    int16_t InMemory = 0;  // 1 when the whole file is held in memory
    int32_t GlyphReads = 0; // glyph items read since the instance began
    std::unique_ptr<StrokeFontCache> FontCache;
    // The Font0 switch: 1 draws every stroke text in font 0 on the screen
    // and in the fast-line capture.
    int16_t Font0On = 0;
    void CloseSxdFonts();
    // Switch on for command 137 (140), off for any other; changed 1 when
    // the switch changed.
    void Font0OnOff(int16_t& command, int16_t& changed);
    void NoPaxosOnOff(int16_t& command, int16_t& changed);
    // Position (TextX, TextY), height, angle in degrees and width of a text
    // item as the property queries report it.
    void GetTextGeometry(std::string& sText, int16_t& iFontNumber, float& BoxX1, float& BoxY1, float& BoxX2,
                         float& BoxY2, float& X, float& Y, float& ScaleX, float& ScaleY, float& CellWidth,
                         float& CellHeight, int16_t& TransformOn, const LibMath::Matrix& Matrix, float& TextX,
                         float& TextY, float& TextHeight, float& TextAngle, float& TextWidth);

    // 3D status of the walk: the flag, elevation, height and plane handed to
    // the painters before a block (top-level or queued) is walked.
    void Set3dStatus(int16_t& D3, float& z1, float& z2, int16_t& NPlane);

    // The colour index of the item being drawn, as the record walks set it
    // beside cKeloDim::CurrentColor; the fast-text cache stores it with a
    // text (control/view).
    void SetItemColor(int16_t atr);
    int16_t ItemColor = 0;
    // The fast-text cache: per record the fast-line capture records
    // (sFastId), the device texts it met, as text-pattern strings whose nine
    // reals hold the stored box, the position, the height, width and angle
    // and whose two spare Integers hold the item colour and the alignment.
    // A new recording of the record starts its list again.
    std::map<std::string, std::vector<std::string>, std::less<>> FastTexts;
    void PushFastText(std::string pattern);

private:
    NullPainterCalls nullPainter_;
    PainterCalls* painter_ = nullptr;
    // Keys "[a~b]" are also found as the number (a - 1) x 64,000 + b.
    struct NumberedIndex : cMemStream {
        NumberedIndex() { NumericIndex(2); }
    };
    const KeloParts& parts_;
    NumberedIndex fastIndex_;
    std::vector<int16_t> fastBuffer_; // indexes 0..15,950 while a block fills
    int32_t fastCount_ = 0;           // items in the buffer; -1 during a replay
    std::string sFastId;              // the record being recorded or replayed
    bool fastDropped_ = false;        // a block of this recording could not be kept
    FastLinesDraw* draw_ = nullptr;
};

// One visible segment of the line routine as its dash walk and point path
// get it: the unclipped ends in drawing units, the clipped ends in pixels,
// the pixel width, colour and selected flag, and the routine's arguments.
// Piece draws a piece of it through a nested call of the routine (style 0,
// screen only, one level deeper; DrawStyle and where are put back after).
struct SxdLineCall {
    cModSxd2& sxd2;
    float sx1, sy1, sx2, sy2;
    int32_t px1, py1, px2, py2;
    int16_t w, c, fIsSel;
    int16_t& atr;
    float &minx, &miny, &maxx, &maxy;
    int32_t &xminv, &yminv, &xmaxv, &ymaxv, &minscrx, &minscry;
    float &Xhorind, &synt;
    int32_t& scrwy;
    float& pointW;
    int16_t &where, &inwinsel, &SelClr, &SelPoi, &DrawPax, &DrawStyle, &BakRnd;
    int32_t& iStack;
    void Piece(float x1, float y1, float x2, float y2);
};

inline void FastLinesDraw::DashLine(SxdLineCall& call)
{
    NearShowLine(call.px1, call.py1, call.px2, call.py2, call.c, call.w, call.fIsSel);
}

inline void FastLinesDraw::PointLine(SxdLineCall& call)
{
    if (call.w < 2)
        KeloLine(call.px1, call.py1, call.px1, call.py1, call.c, call.fIsSel);
    else
        NearShowLine(call.px1, call.py1, call.px1, call.py1, call.c, call.w, call.fIsSel);
}
