// The SVG writer and reader of a control instance (the drawing API holds it
// as oSVG): the document frame of one file, the elements of one record with
// its key, the collected segments of a polyline, hyperlinks and transform
// groups round what follows, the colour keywords; the reading of an SVG
// file whose items are added at an insertion point (Add_SVG). This object
// is the writer of nothing: no file is ever open, every writer answers
// False and an import reads nothing; the exchange formats put the real one
// in through Make. Vertex and segment arrays hold their entries from index
// 1 (index 0 is not used), as the walk keeps them.
#pragma once

#include "control/common/KeloFill_t.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LibMath {
class Matrix;
}

class cSVG {
public:
    virtual ~cSVG() = default;

    // ---- The document frame ------------------------------------------------------
    // The y axis of the drawing points down.
    virtual void OriginTopLeft(bool /*value*/) {}
    // Creates the file of one output (PrintToSVG) and writes its header and
    // root element; the drawing code then hands the writer every item drawn
    // until CloseSVG.
    virtual bool OpenSVG(const std::string& /*file*/, float /*WidthCm*/, float /*HeightCm*/, float /*xMin*/,
                         float /*yMin*/, float /*xMax*/, float /*yMax*/)
    {
        return false;
    }
    // The name the file written will finally bear when it is written under
    // another one first: the picture folder and the references of picture
    // fills are made from it. Empty: the name given to OpenSVG.
    virtual void TargetName(const std::string& /*file*/) {}
    virtual bool CloseSVG() { return false; }
    // The id attribute text of an element (" id=..."), counting repeats.
    virtual std::string MyID(const std::string& /*sId*/) { return {}; }

    // ---- Elements (False when no file is open) --------------------------------------
    // Colours are 0x00BBGGRR; -1 is no colour. Pen widths count in pixels.
    virtual bool AddDescription(const std::string& /*text*/) { return false; }
    virtual bool AddRect(const std::string& /*sId*/, float /*x*/, float /*y*/, float /*width*/, float /*height*/,
                         int32_t /*rgbFill*/, int32_t /*rgbStroke*/, int16_t /*iStrokeWidth*/, float /*rx*/,
                         float /*ry*/)
    {
        return false;
    }
    virtual bool AddCircle(const std::string& /*sId*/, float /*x*/, float /*y*/, float /*r*/, int32_t /*rgbFill*/,
                           int32_t /*rgbStroke*/, int16_t /*iStrokeWidth*/)
    {
        return false;
    }
    virtual bool AddEllipse(const std::string& /*sId*/, float /*x*/, float /*y*/, float /*rx*/, float /*ry*/,
                            int32_t /*rgbFill*/, int32_t /*rgbStroke*/, int16_t /*iStrokeWidth*/)
    {
        return false;
    }
    virtual bool AddPoint(const std::string& /*key*/, float /*x*/, float /*y*/, int32_t /*rgb*/, int16_t /*width*/)
    {
        return false;
    }
    virtual bool AddLine(const std::string& /*key*/, float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/,
                         int32_t /*rgb*/, int16_t /*width*/)
    {
        return false;
    }
    virtual bool AddPolyLine(const std::string& /*key*/, const std::vector<float>& /*x*/,
                             const std::vector<float>& /*y*/, int32_t /*rgb*/, int16_t /*width*/)
    {
        return false;
    }
    virtual bool AddPolygon(const std::string& /*key*/, const std::vector<float>& /*x*/,
                            const std::vector<float>& /*y*/, int32_t /*rgbFill*/, int32_t /*rgbStroke*/,
                            int16_t /*width*/)
    {
        return false;
    }
    // The angle in degrees turns the text about its baseline start.
    virtual bool AddText(const std::string& /*sId*/, const std::string& /*text*/, const std::string& /*fontFamily*/,
                         float /*x*/, float /*y*/, float /*fontSize*/, bool /*bold*/, bool /*italic*/,
                         float /*angle*/, int32_t /*rgbFill*/, int16_t /*width*/)
    {
        return false;
    }
    virtual bool AddImage(const std::string& /*sId*/, float /*x*/, float /*y*/, float /*width*/, float /*height*/,
                          const std::string& /*reference*/)
    {
        return false;
    }
    // A shape record of the control: its outline and fill (klIndex: the
    // instance whose palette and picture stores it uses).
    virtual bool AddKeloShape(const std::string& /*key*/, const std::vector<float>& /*x*/,
                              const std::vector<float>& /*y*/, const KeloFill_t& /*fill*/, int32_t /*rgb*/,
                              int16_t /*width*/, int32_t /*klIndex*/)
    {
        return false;
    }
    // One line element per segment; True whenever there are segments.
    virtual bool AddExternalLines(const std::string& /*key*/, const std::vector<float>& /*x1*/,
                                  const std::vector<float>& /*y1*/, const std::vector<float>& /*x2*/,
                                  const std::vector<float>& /*y2*/, int32_t /*rgb*/, int16_t /*width*/)
    {
        return false;
    }
    // Counter 1 restarts the list (500 rows, grown as needed).
    virtual void PushPolyLineVertices(int32_t /*counter*/, float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) {}
    // The collected segments: one polyline when they join, else line by line.
    virtual bool AddKeloPolyline(const std::string& /*key*/, int32_t /*rgb*/, int16_t /*width*/) { return false; }

    // ---- Links and transform groups ---------------------------------------------------
    // Opens a hyperlink element for what follows (the property text
    // "xlink:href=..." or a plain target).
    virtual bool BeginLink(const std::string& /*link*/) { return false; }
    virtual bool EndLink() { return false; }
    // A 3x3 matrix used from index 1, applied to row vectors [x y 1].
    virtual bool BeginTransformMatrix(const LibMath::Matrix& /*m*/) { return false; }
    virtual bool BeginTransformTranslate(float /*dx*/, float /*dy*/) { return false; }
    virtual bool BeginTransformScale(float /*sx*/, float /*sy*/) { return false; }
    virtual bool BeginTransformRotate(float /*angle*/, std::optional<float> /*cx*/ = {},
                                      std::optional<float> /*cy*/ = {})
    {
        return false;
    }
    virtual bool BeginTransformSkewX(float /*angle*/) { return false; }
    virtual bool BeginTransformSkewY(float /*angle*/) { return false; }
    virtual bool EndTransform() { return false; }

    // ---- Colours --------------------------------------------------------------------------
    // A colour text of SVG (keyword, "none", rgb(...), #rgb, #rrggbb) as a
    // colour value: -1 for none, 0 for what cannot be read.
    virtual int32_t lColorByName(const std::string& /*name*/) { return 0; }
    // A colour value as SVG names it: a keyword, "none" or rgb(r,g,b).
    virtual std::string sSVGColor(int32_t /*rgb*/) { return {}; }
    // A stroke width text in user units of the document read.
    virtual float lStrokeWidthByName(const std::string& /*width*/) { return 0; }

    // ---- Reading ---------------------------------------------------------------------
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
};
