// The engine links of one control's view: every member of the record
// store's links (SxdLinks, SxdWriterLinks) and of the block cache's drawing
// calls (FastLinesDraw). What the view's code answers is wired here; what
// the drawing API layer answers, KeloLinks overrides; a member whose code
// is not built yet is a named stand-in in ViewLinks_StandIns.cpp that
// answers failure or nothing, until the code that builds it replaces it
// there, never by a second route.
//
// Made after its instance and destroyed before it: it attaches itself to
// the instance when made and detaches when destroyed. It owns the view's
// raster primitives (cModSxd3) and registers them under the instance.
#pragma once

#include "control/store/SxdLinks.h"
#include "control/store/cModSxd2.h"
#include "control/view/cModSxd3.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

class KeloInstance;
class cDrawing2Swf;

// The calls of the view's outline painters (cModSxd2::Painter): the
// engine's primitives as they land, the SVG writer of the output that
// runs, and the DXF writer and the 3D segment file of the command support.
class ViewPainter : public NullPainterCalls {
public:
    ViewPainter(KeloInstance& instance, cModSxd3& raster) : in_(instance), raster_(raster) {}

    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override;
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width, int16_t style) override;
    void SxdCircle(float x, float y, float radius, int16_t colour) override;
    bool SxdSelectLine(float x1, float y1, float x2, float y2, int16_t colour) override;
    int16_t GiveSelect() override;
    void GetCurrentGraphClretc(int16_t& where, int16_t& SelClr, int16_t& SelPoi, int16_t& DrawPax,
                               int16_t& DrawStyle, int16_t& BakRnd) override;
    int16_t DrawWidth() override;
    bool NoApiCircle() override;
    int32_t DrawMode() override;
    void DrawMode(int32_t mode) override;
    void KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t fIsSel) override;
    void KeloPSet(int32_t x, int32_t y, int16_t colour, int16_t fIsSel) override;
    // The movie export's circles and styled outlines (ViewPainter_swf.cpp).
    void SwfAddCircle(float x, float y, float radius, int32_t colour, int32_t fill, float width,
                      bool noFill) override;
    void SwfPushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2) override;
    void SwfAddKeloPolyline(int32_t colour, float width) override;
    // The SVG writer of the output that runs (the links' oSVG), if any.
    void SvgAddCircle(const std::string& id, float x, float y, float radius, int32_t fill, int32_t stroke,
                      int16_t width) override;
    void SvgPushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2) override;
    void SvgAddKeloPolyline(const std::string& id, int32_t stroke, int16_t width) override;
    void SvgAddLine(const std::string& id, float x1, float y1, float x2, float y2, int32_t colour,
                    int16_t width) override;
    // The DXF writer of the command support (cModKelo_dxf.cpp).
    void SetDxfStyle(int16_t style) override;
    void DXFLine(float x1, float y1, float z1, float x2, float y2, float z2) override;
    void dxfCIRCLE(float x, float y, float z, float radius) override;
    // The 3D segment file of the command support (cModKelo_3d.cpp).
    void Write3Dxyz(int16_t polyState, float x1, float y1, float z1, float x2, float y2, float z2, float elevation,
                    float height, int16_t plane, int16_t colour, int16_t width, int16_t style) override;
    // A line of a Windows-font text as a text element of the output that
    // runs; a plotter label.
    void DxfTEXT(float x, float y, float z, float height, float angle, std::string& style,
                 const std::string& text) override;
    void SvgAddText(const std::string& id, const std::string& text, const std::string& font, float x, float y,
                    float size, bool bold, bool italic, float angle, int32_t colour, int16_t width) override;
    void SwfAddText(const std::string& text, const std::string& font, float x, float y, float height, float angle,
                    int32_t colour, bool bold, bool italic) override;
    void SetPLTText(const std::string& text, float x, float y, float height, float spacing, float angle,
                    int16_t colour) override;

private:
    cSVG* Svg();
    cDrawing2Swf* Swf();
    KeloInstance& in_;
    cModSxd3& raster_;
};

class ViewLinks : public SxdLinks, public FastLinesDraw {
public:
    explicit ViewLinks(KeloInstance& instance);
    ~ViewLinks() override;
    ViewLinks(const ViewLinks&) = delete;
    ViewLinks& operator=(const ViewLinks&) = delete;

    cModSxd3& Raster() { return raster_; }

    // The drawing area from the extents.
    void SxdWindowSize() override;
    // World point to screen pixels through the view's mapping; a point that
    // does not fit a Long leaves that output unchanged.
    void SxdLngPoint(float x, float y, int32_t& px, int32_t& py) override;
    // One record walk with which 0 (cModSxd::ShowObjects).
    void ShowObjects() override;
    // The selection step of page nowi while it is in the store's buffer.
    void MakeSelectStr(int16_t selecton, int16_t clippos, int16_t selpos, int16_t nowi, int16_t seladd,
                       std::string& selectStr, std::string& work, int32_t& bncnrt) override;
    // The engine's redo string. The clearing of the redo stack: the command
    // support's KillRedoStr, then ContUndo 0 when it was set, else the
    // engine's own redo string emptied.
    std::string GetRedoStr() override;
    void EraseRedoStr() override;
    // The engine's clip lists (cModSxd::GetClipHandlesArr, EraseClipHandlesArr).
    void EraseClipHandlesArr() override;
    void GetClipHandlesArr(std::vector<int32_t>& handles, std::vector<int32_t>& zOrders) override;
    // The drawing surface's size.
    int32_t ScaleWidth() override;
    int32_t ScaleHeight() override;

    // Segments in drawing units through the engine's primitives.
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override;
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width, int16_t style) override;
    // -1 when the segment answers the selection box, else 0.
    int32_t SxdSelectLine(float x1, float y1, float x2, float y2, int32_t attribute) override;
    int32_t SxdSelectLine(float x1, float y1, float x2, float y2, int16_t colour, int16_t pixels) override;
    int16_t DrawFWidth(int16_t width) override;
    // Pixel segments through the raster primitives.
    void KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t fIsSel) override;
    void NearShowLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour, int16_t pixels,
                      int16_t fIsSel) override;

    // The block file of a block name (cModSxd1::GiveMeBlock); empty when
    // the name gives none.
    std::string GiveMeBlock(const std::string& name) override;
    // Extents and base point of a block file (cModSxd1::GetBlocksRange);
    // False, the outputs left, for a missing or empty file.
    bool GetBlocksRange(const std::string& path, float& minX, float& minY, float& minZ, float& maxX, float& maxY,
                        float& maxZ, float& baseX, float& baseY) override;
    // The relation of outline a to outline b as the region test finds it.
    bool PolygonsRelation(const std::vector<float>& ax, const std::vector<float>& ay, const std::vector<float>& bx,
                          const std::vector<float>& by, int16_t& relation) override;
    // Whether the screen regions of the two outlines meet (prgSxd4::RegionsMeet).
    bool OutlinesMeet(const std::vector<float>& ax, const std::vector<float>& ay, const std::vector<float>& bx,
                      const std::vector<float>& by) override;
    // A text's outline measured by the render layer (PrgRest::MeasureTextVectors).
    bool MeasureTextVectors(const std::string& text, const std::string& fontName, float height, int16_t bold,
                            int16_t italic, float& width, float& textHeight) override;
    // Text records built by the text writer (cModSxd1::MakeWriteText),
    // measured by the view's text renderer; text-pattern strings read by
    // cModSxd2::GetPatternStringTextData; the loaded stroke font released
    // (cModSxd2::CloseSxdFonts); a text item split by the command support
    // (cModKelo::GiveMeTextAsciiFile).
    void MakeWriteText(cAddString& builder, int16_t style, const std::string& text, float x, float y, float z,
                       float xScale, float yScale, float cellWidth, float cellHeight, int16_t transformFlag,
                       const LibMath::Matrix& matrix, const std::vector<std::string>& properties,
                       int16_t drawStyle) override;
    int16_t GetPatternStringTextData(const std::string& pattern, std::string& text, std::string& fontName,
                                     int32_t& charSet, int32_t& weight, int16_t& italic, int16_t& underline,
                                     int16_t& strikeOut) override;
    void CloseSxdFonts() override;
    int16_t GiveMeTextAsciiFile(const std::string& text, std::string& asciifl, int16_t& TStyle,
                                std::string& sFontName, int16_t& fItalic, int16_t& fUnderline, int16_t& fStrikeOut,
                                int16_t& fBold, int32_t& lCharSet, int32_t& lStart) override;
    // A new ellipse or arc drawn at once through the view's ellipse painter.
    void ShowUnTransfEllipse(float xc, float yc, float xr, float yr, float x1, float y1, float x2, float y2,
                             int16_t colour, int16_t width, int16_t style) override;
    // New outside segments drawn at once (prgSxd4::ShowExternalLines).
    void ShowExternalLines(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& z1,
                           const std::vector<float>& x2, const std::vector<float>& y2, const std::vector<float>& z2,
                           int16_t colour, int16_t width, int16_t style) override;
    // The engine's selection box and view box, and pixels to drawing units
    // through the view's mapping.
    void GetSelectBoxBounds(float& x1, float& y1, float& x2, float& y2) override;
    void SetSelectBoxBounds(float x1, float y1, float x2, float y2) override;
    void GetSelectBoxData(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY, int16_t& halfSize) override;
    void SxdMouseXY(int32_t px, int32_t py, float& x, float& y) override;

    // A styled outline through the engine's shape painter.
    void DrawStyleShape(const std::vector<float>& x, const std::vector<float>& y, int16_t colour, int16_t width,
                        int16_t lineStyle, int16_t transform, const LibMath::Matrix& matrix, int16_t shape,
                        int16_t closed, int16_t& result) override;
    // The sides of a box or regular polygon into the record being built.
    void MakeShowPolygon(cAddString& builder, int16_t boxOn, float x1, float y1, float x2, float y2, float radius,
                         int16_t vertexCount) override;

    // Steps of the line routine: the line-style table, the dash walk, the
    // point path and the preview list.
    void GetLtype() override;
    void DashLine(SxdLineCall& call) override;
    void PointLine(SxdLineCall& call) override;
    void PushPreviewLine(float x1, float y1, float x2, float y2) override;

    // ---- The command interpreter's table and status line (control/commands) ----------
    void getdspentolimsg(int16_t& command, std::string& enterm) override;
    void ShowMessage(int16_t n) override;

    // ---- Answered by the drawing API layer (KeloLinks) --------------------------------
    // The view alone has no control window, undo recorder, arc builder, item
    // edits or pointer: these answer failure or nothing
    // (ViewLinks_StandIns.cpp).
    int32_t hwnd() override;
    bool UndoRecorderOn() override;
    void SetUndoRecorderOn(bool on) override;
    bool ContinueUndo() override;
    void RedrawMemory(std::vector<uint8_t>& page, const LibMath::Matrix& matrix, float zx1, float zy1, float zx2,
                      float zy2) override;
    bool GetMemoryBorder(std::vector<uint8_t>& page, const LibMath::Matrix& matrix, float& xMin, float& yMin,
                         float& zMin, float& xMax, float& yMax, float& zMax) override;
    void MakeArc3Points(int16_t mode, float xc, float yc, float radius, float x1, float y1, float x2, float y2,
                        float xr, float yr, float zr, int16_t resolution, int16_t colour, int16_t width,
                        int16_t style, int16_t layer, std::string& segments) override;
    bool MoveItems(const std::vector<int32_t>& handles, float dx, float dy) override;
    bool TransformItems(const std::vector<int32_t>& handles, const LibMath::Matrix& matrix,
                        bool transformStay) override;
    void MousePosition(int32_t& x, int32_t& y) override;
    int16_t fMouseIsOver(int32_t x, int32_t y) override;

    // ---- Not built yet: named stand-ins (ViewLinks_StandIns.cpp) --------------------------
    bool PutOneDim(const std::string& points, float offset, float textX, float textY) override;
    bool SetInHandles(const std::vector<int32_t>& handles) override;
    void RenBBLFiles() override;
    void KillBlockFiles(std::string_view name) override;
    void sxdputmhn(std::string_view text) override;
    void KillAllFastMem() override;
    void ClearAllData() override;
    int16_t SxdSelectBox(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                         float by2) override;
    void Mouseins() override;
    void NearDXFline(float x1, float y1, float z1, float x2, float y2, float z2, int16_t layer, int16_t colour,
                     int16_t style) override;
    void SetDxfLayer(int16_t layer) override;
    void SetDxfColor(int16_t colour) override;
    void SetDxfStyle(int16_t style) override;
    void DxfPolygon(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z) override;
    void SetDxfPolyLine(int16_t isBlock, int16_t width, int16_t layer, int16_t colour, int16_t drawColour) override;
    void ExportShapeToDxf(int32_t count, const std::vector<float>& x, const std::vector<float>& y,
                          const std::vector<float>& z, const KeloFill_t& fill, int16_t layer, int16_t blockLike,
                          int16_t drawColour, int16_t colour, int16_t style) override;
    cSVG* oSVG() override;
    cDrawing2Swf* oSWF() override;
    void PushPlotLine(float x1, float y1, float x2, float y2, int16_t width, int16_t style, int16_t colour) override;

    // Walk speed: true when this object's SxdLine is the view's own (its
    // class is the one named in lineClass_, which adds no SxdLine), so that
    // the walk may pass by records whose segments that routine would not draw.
    bool OwnLineRoutine() const { return typeid(*this) == *lineClass_; }

protected:
    const std::type_info* lineClass_ = &typeid(ViewLinks);

private:
    KeloInstance& in_;
    cModSxd3 raster_;
    ViewPainter painter_;
};
