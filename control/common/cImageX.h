// The raster conversions of the exchange formats: a PCX picture decoded and
// painted into a picture box or written as a bitmap file, a JPEG file
// converted to a bitmap file and back. This object converts nothing: every
// conversion answers False and writes nothing; the exchange formats put the
// real one in through Make, and tests their own.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace forms {
class PictureBox;
}

class cImageX {
public:
    virtual ~cImageX() = default;

    // Decodes the PCX file into the bitmap file sBMPFile; True on success.
    virtual bool PCX2BMP(const std::string& /*sPCXFile*/, const std::string& /*sBMPFile*/) { return false; }
    // Decodes the PCX file and paints it into the box, which takes the
    // picture's size in pixels; sBMPFile must be named but is not written
    // (the caller saves the box). True when the picture was painted.
    virtual bool PCX2BMP(const std::string& /*sPCXFile*/, const std::string& /*sBMPFile*/,
                         forms::PictureBox& /*box*/)
    {
        return false;
    }
    // Converts a bitmap file to a JPEG file; True when the JPEG exists
    // afterwards, False when the bitmap is missing or no target is named.
    virtual bool BMP2JPG(const std::string& /*sBMPFile*/, const std::string& /*sJPGFile*/) { return false; }
    // Converts a JPEG file to a bitmap file, the same way.
    virtual bool JPG2BMP(const std::string& /*sJPGFile*/, const std::string& /*sBMPFile*/) { return false; }
    // True when the file exists and its first byte is a PCX file's (10).
    virtual bool IsPCX(const std::string& /*sFile*/) { return false; }

    // Makes the object of one conversion; empty: this one, which converts
    // nothing.
    static std::function<std::unique_ptr<cImageX>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<cImageX>()> make;
        return make;
    }
    static std::unique_ptr<cImageX> New() { return Make() ? Make()() : std::make_unique<cImageX>(); }
};
