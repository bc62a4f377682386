// The SVG writer and reader of a control instance (the drawing API holds it
// as oSVG): the elements of one record with its key, the collected segments
// of a polyline, circles and hyperlinks round what follows; the reading of
// an SVG file whose items are added at an insertion point (Add_SVG). The
// SVG file and its writing and reading are not built yet: no file is ever
// open, so every member writes nothing (BeginLink answers 0) and an import
// reads nothing. Vertex arrays hold their vertices as the walk keeps them.
// Tests put their own object in through Make.
#pragma once

#include "control/common/KeloFill_t.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cSVG {
public:
    virtual ~cSVG() = default;

    // Opens a hyperlink element for what follows (the property text
    // "xlink:href" and its target); 0 when no file is open.
    virtual int32_t BeginLink(const std::string& /*link*/) { return 0; }
    virtual void EndLink() {}
    virtual void AddPoint(const std::string& /*key*/, float /*x*/, float /*y*/, int32_t /*rgb*/, int16_t /*width*/) {}
    virtual void AddLine(const std::string& /*key*/, float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/,
                         int32_t /*rgb*/, int16_t /*width*/)
    {
    }
    // Counter 1 restarts the list (500 rows, grown by 500 as needed).
    virtual void PushPolyLineVertices(int32_t /*counter*/, float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) {}
    // The collected segments: one polyline when they join, else line by line.
    virtual void AddKeloPolyline(const std::string& /*key*/, int32_t /*rgb*/, int16_t /*width*/) {}
    virtual void AddPolyLine(const std::string& /*key*/, const std::vector<float>& /*x*/,
                             const std::vector<float>& /*y*/, int32_t /*rgb*/, int16_t /*width*/)
    {
    }
    virtual void AddKeloShape(const std::string& /*key*/, const std::vector<float>& /*x*/,
                              const std::vector<float>& /*y*/, const KeloFill_t& /*fill*/, int32_t /*rgb*/,
                              int16_t /*width*/)
    {
    }
    // Segment arrays from index 1.
    virtual void AddExternalLines(const std::string& /*key*/, const std::vector<float>& /*x1*/,
                                  const std::vector<float>& /*y1*/, const std::vector<float>& /*x2*/,
                                  const std::vector<float>& /*y2*/, int32_t /*rgb*/, int16_t /*width*/)
    {
    }
    // ---- Reading ---------------------------------------------------------------------
    // The y axis of the drawing points down.
    virtual void OriginTopLeft(bool /*value*/) {}
    // The writer of one output (PrintToSVG): the drawing code hands it every
    // item drawn between OpenSVG and CloseSVG. The writer comes with the
    // exchange formats; until then it opens nothing.
    virtual bool OpenSVG(const std::string& /*file*/, float /*WidthCm*/, float /*HeightCm*/, float /*xMin*/,
                         float /*yMin*/, float /*xMax*/, float /*yMax*/)
    {
        return false;
    }
    virtual bool CloseSVG() { return false; }
    virtual void ImportSVGFile(const std::string& /*file*/, float /*x*/, float /*y*/, float /*z*/,
                               const std::vector<std::string>& /*sProperties*/, bool& result)
    {
        result = false;
    }
    // Makes the object of one export or import; empty: this one, which
    // writes and reads nothing.
    static std::function<std::unique_ptr<cSVG>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<cSVG>()> make;
        return make;
    }
    static std::unique_ptr<cSVG> New() { return Make() ? Make()() : std::make_unique<cSVG>(); }

    // The palette of the SVG colour keywords: entry 0 black, then the 147
    // keywords in their standard order as entries 1..147 (colours as the
    // control keeps them, red in the low byte); True when it was given.
    virtual bool GetPalette(std::vector<int32_t>& colours);
    static bool KeywordPalette(std::vector<int32_t>& colours);
    // The keyword of palette entry 1..147; empty outside.
    static const char* KeywordName(int32_t index);

    // rgbFill -1: not filled.
    virtual void AddCircle(const std::string& /*sId*/, float /*x*/, float /*y*/, float /*r*/, int32_t /*rgbFill*/,
                           int32_t /*rgbStroke*/, int16_t /*iStrokeWidth*/)
    {
    }
};
