// The engine links of one control's view: the members of the record
// store's links (SxdLinks, SxdWriterLinks) and of the block cache's drawing
// calls (FastLinesDraw) that the view answers. The members whose painters
// are not built yet still answer nothing, as NullLinks does; each painter
// overrides its member here when it lands, never by a second route.
//
// Made after its instance and destroyed before it: it attaches itself to
// the instance when made and detaches when destroyed.
#pragma once

#include "control/store/NullLinks.h"

#include <cstdint>
#include <vector>

class KeloInstance;

// The calls of the view's outline painters (cModSxd2::Painter): the
// engine's primitives as they land; the DXF, SVG and SWF writers and the 3D
// segment file are not built yet and write nothing.
class ViewPainter : public NullPainterCalls {
public:
    explicit ViewPainter(KeloInstance& instance) : in_(instance) {}

private:
    [[maybe_unused]] KeloInstance& in_;
};

class ViewLinks : public NullLinks, public NullFastLinesDraw {
public:
    explicit ViewLinks(KeloInstance& instance);
    ~ViewLinks() override;
    ViewLinks(const ViewLinks&) = delete;
    ViewLinks& operator=(const ViewLinks&) = delete;

    // The drawing area from the extents.
    void SxdWindowSize() override;
    // World point to screen pixels through the view's mapping; a point that
    // does not fit a Long leaves that output unchanged.
    void SxdLngPoint(float x, float y, int32_t& px, int32_t& py) override;
    // A styled outline through the engine's shape painter.
    void DrawStyleShape(const std::vector<float>& x, const std::vector<float>& y, int16_t colour, int16_t width,
                        int16_t lineStyle, int16_t transform, const LibMath::Matrix& matrix, int16_t shape,
                        int16_t closed, int16_t& result) override;
    // The sides of a box or regular polygon into the record being built.
    void MakeShowPolygon(cAddString& builder, int16_t boxOn, float x1, float y1, float x2, float y2, float radius,
                         int16_t vertexCount) override;

private:
    KeloInstance& in_;
    ViewPainter painter_;
};
