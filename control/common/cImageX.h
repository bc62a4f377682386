// The raster conversions of the exchange formats: a PCX picture decoded to
// a bitmap file, a bitmap file converted to a JPEG file. The decoders come
// with the exchange formats; until then every conversion answers False and
// writes nothing. Tests put their own object in through Make.
#pragma once

#include <functional>
#include <memory>
#include <string>

class cImageX {
public:
    virtual ~cImageX() = default;

    // Decodes the PCX file into the bitmap file sBMPFile; True on success.
    virtual bool PCX2BMP(const std::string& /*sPCXFile*/, const std::string& /*sBMPFile*/) { return false; }
    // Converts a bitmap file to a JPEG file; True when the JPEG exists
    // afterwards, False when the bitmap is missing or no target is named.
    virtual bool BMP2JPG(const std::string& /*sBMPFile*/, const std::string& /*sJPGFile*/) { return false; }

    // Makes the object of one conversion; empty: this one, which converts
    // nothing.
    static std::function<std::unique_ptr<cImageX>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<cImageX>()> make;
        return make;
    }
    static std::unique_ptr<cImageX> New() { return Make() ? Make()() : std::make_unique<cImageX>(); }
};
