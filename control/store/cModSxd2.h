// Point readers and writers of the record store, patching records in place
// in a page buffer, and the selection-string append with its limits.
// One object per instance (prgGlobals::oModSxd2); reals follow the
// instance's MBF switch.
#pragma once

#include "control/common/LibMath.h"
#include "control/common/cMemStream.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cAddString;
struct SxdLineCall;

// A text item as the control's interface gives it.
struct KeloText_t {
    std::string Text_t;
    int16_t FontNumber_t = 0;
    int16_t fItalic_t = 0, fUnderline_t = 0, fStrikeOut_t = 0, fBold_t = 0;
    int32_t lCharSet_t = 0, lTextLines = 0, lTextChars = 0;
};

// The drawing calls a replay of the block display cache makes; the view
// implements them (NullFastLinesDraw in NullLinks.h draws nothing). A replay
// with nothing attached is refused with error 91.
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

class cModSxd2 {
public:
    cModSxd2();
    cModSxd2(const cModSxd2&) = delete;
    cModSxd2& operator=(const cModSxd2&) = delete;

    int32_t klIndex();
    void klIndex(int32_t value) { klIndex_ = value; }

    // The 12 bytes at the 0-based offset into xyz[1..3] (xyz holds 4).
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
    // The status-line layer label: "Layer" and the layer number, left-padded
    // with blanks to 8 characters.
    void SetCurLCW(int16_t layer, int16_t colour, int16_t width);
    std::string CurLCW;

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

private:
    // Keys "[a~b]" are also found as the number (a - 1) x 64,000 + b.
    struct NumberedIndex : cMemStream {
        NumberedIndex() { NumericIndex(2); }
    };
    int32_t klIndex_ = 0;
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
