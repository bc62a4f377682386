// The SVG reader of one import (Add_SVG): it reads an SVG file and adds its
// items at an insertion point through the control's item creators. The
// reader itself comes with the exchange formats; until then this object
// reads nothing. Tests put their own reader in through Make.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class cSVG {
public:
    virtual ~cSVG() = default;

    // The y axis of the drawing points down.
    virtual void OriginTopLeft(bool /*value*/) {}
    virtual void ImportSVGFile(const std::string& /*file*/, float /*x*/, float /*y*/, float /*z*/,
                               const std::vector<std::string>& /*sProperties*/, bool& result)
    {
        result = false;
    }

    // The writer of one output (PrintToSVG): the drawing code hands it every
    // item drawn between OpenSVG and CloseSVG. The writer comes with the
    // exchange formats; until then it opens nothing.
    virtual bool OpenSVG(const std::string& /*file*/, float /*WidthCm*/, float /*HeightCm*/, float /*xMin*/,
                         float /*yMin*/, float /*xMax*/, float /*yMax*/)
    {
        return false;
    }
    virtual bool CloseSVG() { return false; }

    // Makes the reader of one import; empty: this reader of nothing.
    static std::function<std::unique_ptr<cSVG>()>& Make()
    {
        static std::function<std::unique_ptr<cSVG>()> make;
        return make;
    }
    static std::unique_ptr<cSVG> New() { return Make() ? Make()() : std::make_unique<cSVG>(); }
};
