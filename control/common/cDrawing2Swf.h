// The SWF writer of a control instance (the drawing API holds it as oSWF):
// between OpenSWF and CloseSWF the drawing code hands it every item drawn.
// This base writes nothing (the exchange formats install the real one);
// its Add members answer 0 and CloseSWF False.
#pragma once

#include "control/common/KeloFill_t.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cDrawing2Swf {
public:
    virtual ~cDrawing2Swf() = default;

    // The movie of one output (PrintToSWF). A frame rate of 0 becomes 20,
    // also in the caller's variable; an alpha above 255 is taken as 255.
    virtual bool OpenSWF(std::string& /*sSwfFile*/, int32_t /*lWidth*/, int32_t /*lHeight*/, float /*xMin*/,
                         float /*yMin*/, float /*xMax*/, float /*yMax*/, int32_t& /*lFrameBkColor*/,
                         int32_t& /*lFrameRate*/, int16_t& /*Alpha*/)
    {
        return false;
    }
    // True when a movie file was written.
    virtual bool CloseSWF() { return false; }

    // Each Add member answers 1 when it handed an object to the movie.
    virtual int32_t AddText(const std::string& /*sText*/, const std::string& /*sFontName*/, float /*x1*/,
                            float /*y1*/, float /*pTextHeight*/, float /*Angle*/, int32_t /*lColor*/, bool /*fBold*/,
                            bool /*fItalic*/)
    {
        return 0;
    }
    // Points are not part of the movie.
    virtual int32_t AddPoint(float /*x*/, float /*y*/, int32_t /*rgb*/, float /*width*/) { return 0; }
    virtual int32_t AddLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int32_t /*rgb*/, float /*width*/)
    {
        return 0;
    }
    virtual int32_t AddRect(float /*x1*/, float /*y1*/, float /*pWidth*/, float /*pHeight*/, int32_t /*lColor*/,
                            int32_t /*lFillColor*/, float /*PenWidth*/, bool /*bNoFill*/)
    {
        return 0;
    }
    // Vertex arrays from index 1.
    virtual int32_t AddPolygon(const std::vector<float>& /*xV*/, const std::vector<float>& /*yV*/,
                               int32_t /*lColor*/, int32_t /*lFillColor*/, float /*PenWidth*/, bool /*bNoFill*/)
    {
        return 0;
    }
    virtual int32_t AddPolyLine(const std::vector<float>& /*x*/, const std::vector<float>& /*y*/, int32_t /*rgb*/,
                                float /*width*/)
    {
        return 0;
    }
    virtual int32_t AddCircle(float /*x*/, float /*y*/, float /*radius*/, int32_t /*colour*/, int32_t /*fill*/,
                              float /*width*/, bool /*noFill*/)
    {
        return 0;
    }
    virtual int32_t AddEllipse(float /*x1*/, float /*y1*/, float /*aR*/, float /*bR*/, int32_t /*lColor*/,
                               int32_t /*lFillColor*/, float /*PenWidth*/, bool /*bNoFill*/)
    {
        return 0;
    }
    // A JPEG picture with its lower-left corner at (x1, y1), in world units.
    virtual int32_t AddJPG(const std::string& /*sImageFile*/, float /*x1*/, float /*y1*/, float /*pWidth*/,
                           float /*pHeight*/)
    {
        return 0;
    }
    // The pieces of a styled polyline: counter 1 starts a new one.
    virtual void PushPolyLineVertices(int32_t /*counter*/, float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) {}
    // The collected pieces: one polyline when they join, else line by line.
    virtual bool AddKeloPolyline(int32_t /*rgb*/, float /*width*/) { return false; }
    // Segment arrays from index 1.
    virtual int32_t AddExternalLines(const std::vector<float>& /*x1*/, const std::vector<float>& /*y1*/,
                                     const std::vector<float>& /*x2*/, const std::vector<float>& /*y2*/,
                                     int32_t /*rgb*/, float /*width*/)
    {
        return 0;
    }
    // A shape record with its fill; myIndex 0: the writer's own instance.
    virtual bool AddKeloShape(const std::vector<float>& /*x*/, const std::vector<float>& /*y*/,
                              const KeloFill_t& /*fill*/, int32_t /*rgb*/, float /*width*/, int32_t /*myIndex*/ = 0)
    {
        return false;
    }

    // Makes the writer of one output, per thread; empty: this writer of
    // nothing.
    static std::function<std::unique_ptr<cDrawing2Swf>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<cDrawing2Swf>()> make;
        return make;
    }
    static std::unique_ptr<cDrawing2Swf> New() { return Make() ? Make()() : std::make_unique<cDrawing2Swf>(); }
};
