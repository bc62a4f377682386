// The SWF writer of a control instance (the drawing API holds it as oSWF):
// points, lines, polylines, shapes and external lines of the movie, the
// collected segments of a polyline, circles. The movie and its writing are
// not built yet: every member writes nothing. AddPoint stays empty even
// then (a point is not part of the movie).
#pragma once

#include "control/common/KeloFill_t.h"

#include <cstdint>
#include <vector>

class cDrawing2Swf {
public:
    virtual ~cDrawing2Swf() = default;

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
};
