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

class KeloInstance;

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

private:
    KeloInstance& in_;
    cModSxd3 raster_;
};
