// The movie writer of one SWF output (PrintToSWF): the drawing code hands it
// every item drawn between OpenSWF and CloseSWF. The writer comes with the
// exchange formats; until then it opens nothing. Tests put their own writer
// in through Make.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class cDrawing2Swf {
public:
    virtual ~cDrawing2Swf() = default;

    virtual bool OpenSWF(const std::string& /*file*/, int32_t /*lWidth*/, int32_t /*lHeight*/, float /*xMin*/,
                         float /*yMin*/, float /*xMax*/, float /*yMax*/, int32_t /*BackColor*/,
                         int32_t /*lFrameRate*/, int16_t /*Alpha*/)
    {
        return false;
    }
    virtual void CloseSWF() {}

    // Makes the writer of one output; empty: this writer of nothing.
    static std::function<std::unique_ptr<cDrawing2Swf>()>& Make()
    {
        static std::function<std::unique_ptr<cDrawing2Swf>()> make;
        return make;
    }
    static std::unique_ptr<cDrawing2Swf> New() { return Make() ? Make()() : std::make_unique<cDrawing2Swf>(); }
};
