// The SWF writer of a control instance (the drawing API holds it as oSWF):
// points, lines, polylines, shapes and external lines of the movie, the
// collected segments of a polyline, circles. The movie and its writing are
// not built yet: every member writes nothing. AddPoint stays empty even
// then (a point is not part of the movie).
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

    // The movie of one output (PrintToSWF): the drawing code hands it every
    // item drawn between OpenSWF and CloseSWF. The writer comes with the
    // exchange formats; until then it opens nothing.
    virtual bool OpenSWF(const std::string& /*file*/, int32_t /*lWidth*/, int32_t /*lHeight*/, float /*xMin*/,
                         float /*yMin*/, float /*xMax*/, float /*yMax*/, int32_t /*BackColor*/,
                         int32_t /*lFrameRate*/, int16_t /*Alpha*/)
    {
        return false;
    }
    virtual void CloseSWF() {}
    virtual void AddPoint(float /*x*/, float /*y*/, int32_t /*rgb*/, float /*width*/) {}
    virtual void AddLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int32_t /*rgb*/, float /*width*/) {}
    // Counter 1 restarts the list (500 rows, grown as needed).
    virtual void PushPolyLineVertices(int32_t /*counter*/, float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) {}
    // The collected segments: one polyline when they join, else line by line.
    virtual void AddKeloPolyline(int32_t /*rgb*/, float /*width*/) {}
    virtual void AddPolyLine(const std::vector<float>& /*x*/, const std::vector<float>& /*y*/, int32_t /*rgb*/,
                             float /*width*/)
    {
    }
    virtual void AddKeloShape(const std::vector<float>& /*x*/, const std::vector<float>& /*y*/,
                              const KeloFill_t& /*fill*/, int32_t /*rgb*/, float /*width*/)
    {
    }
    // Segment arrays from index 1.
    virtual void AddExternalLines(const std::vector<float>& /*x1*/, const std::vector<float>& /*y1*/,
                                  const std::vector<float>& /*x2*/, const std::vector<float>& /*y2*/,
                                  int32_t /*rgb*/, float /*width*/)
    {
    }
    virtual void AddCircle(float /*x*/, float /*y*/, float /*radius*/, int32_t /*colour*/, int32_t /*fill*/,
                           float /*width*/, bool /*noFill*/)
    {
    }

    // Makes the writer of one output; empty: this writer of nothing.
    static std::function<std::unique_ptr<cDrawing2Swf>()>& Make()
    {
        static std::function<std::unique_ptr<cDrawing2Swf>()> make;
        return make;
    }
    static std::unique_ptr<cDrawing2Swf> New() { return Make() ? Make()() : std::make_unique<cDrawing2Swf>(); }
};
