// The engine links of one control's view: the members of the record
// store's links (SxdLinks, SxdWriterLinks) and of the block cache's drawing
// calls (FastLinesDraw) that the view answers. The members whose painters
// are not built yet still answer nothing, as NullLinks does; each painter
// overrides its member here when it lands, never by a second route.
//
// Made after its instance and destroyed before it: it attaches itself to
// the instance when made and detaches when destroyed. It owns the view's
// raster primitives (cModSxd3) and registers them under the instance.
#pragma once

#include "control/store/NullLinks.h"
#include "control/view/cModSxd3.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

class KeloInstance;

// The calls of the view's outline painters (cModSxd2::Painter): the
// engine's primitives as they land; the DXF, SVG and SWF writers and the 3D
// segment file are not built yet and write nothing.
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

private:
    KeloInstance& in_;
    cModSxd3& raster_;
};

class ViewLinks : public NullLinks, public NullFastLinesDraw {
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
    // The relation of outline a to outline b as the region test finds it.
    bool PolygonsRelation(const std::vector<float>& ax, const std::vector<float>& ay, const std::vector<float>& bx,
                          const std::vector<float>& by, int16_t& relation) override;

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
