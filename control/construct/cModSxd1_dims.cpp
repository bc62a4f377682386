// Dimension parameters and angle texts: the control's dimension settings
// copied into the engine's state, handed to callers, written as the vertex
// library's parameter file, and angles as text in the five angular formats.
#include "control/store/cModSxd1.h"

#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/VertexFiles.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgNew1.h"
#include "control/store/cModSxd2.h"

#include <cmath>

namespace {

// The degree sign in code pages 1253 and 1252 alike.
constexpr char kDimDegree = '\xB0';

// A whole number's text with a blank in front when not negative.
std::string DimWholeText(float v)
{
    const auto n = static_cast<long long>(v);
    return (v >= 0 ? " " : "") + std::to_string(n);
}

std::string DimTrim(std::string s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// Units, then minutes and seconds of `base` parts each, truncated (never
// rounded, so no carry to the base arises); all in single precision.
std::string DimSexagesimal(float units, char mark, float base)
{
    const float whole = std::floor(units);
    std::string text = DimWholeText(whole) + mark;
    const float f = units - whole;
    if (f == 0)
        return DimTrim(text + " 0' 0\"");
    const float minutesReal = f * base;
    const float minutes = std::floor(minutesReal);
    text += " " + DimWholeText(minutes) + "'";
    const float g = minutesReal - minutes;
    if (g == 0)
        return DimTrim(text + " 0\"");
    return DimTrim(text + " " + DimWholeText(std::floor(g * base)) + "\"");
}

} // namespace

void cModSxd1::SetDimensionProperties()
{
    if (!parts_.KeloProp)
        return;
    cKeloProp& p = *parts_.KeloProp;
    dim_.DimScale = p.DimScale();
    dim_.DimTextAbove = p.DimTextAbove() ? 1 : 0;
    dim_.DimTextHorizontal = p.DimTextHorizontal() ? 1 : 0;
    dim_.DimTextVerticalToLine = p.DimTextVerticalToLine() ? 1 : 0;
    dim_.DimArrowSize = p.DimArrowSize();
    dim_.DimTickSize = p.DimTickSize();
    dim_.DimOutExtLines = p.DimOutExtLines();
    dim_.DimInExtLines = p.DimInExtLines();
    dim_.TextStyle = p.DimTextFont();
    dim_.TextScale = p.DimTextScale();
    dim_.Decimals = p.DimDecimal();
    dim_.DimText = p.DimDefText();
    dim_.DimFactor = p.DimFactor();
    dim_.DimArrowType = p.DimArrowType();
    dim_.AngleText = p.AngleDefText();
    dim_.AngleFactor = p.AngleFactor();
    dim_.UnitFormat = p.DimUnitFormat();
    dim_.FractionalTick = p.DimFractionalTick();
    dim_.AngularUnitFormat = p.DimAngularUnitFormat();
}

void cModSxd1::GetDimensionParam(float& mDimScale, int16_t& mDimTadOn, int16_t& mDimTihOn, float& mDimAsz,
                                 float& mDimTsz, float& mDimExe, float& mDimExo, int16_t& mTStyle, float& mTxtScl,
                                 float& mDakr, std::string& mDimT, float& mDimSynt, std::string& mAngT,
                                 float& mAngSynt, int16_t& mDimArrow, float& mTextWX, float& mTextHY,
                                 int16_t& mDimVertToLine)
{
    SetDimensionProperties();
    mDimScale = dim_.DimScale;
    mDimTadOn = dim_.DimTextAbove;
    mDimTihOn = dim_.DimTextHorizontal;
    mDimAsz = dim_.DimArrowSize;
    mDimTsz = dim_.DimTickSize;
    mDimExe = dim_.DimOutExtLines;
    mDimExo = dim_.DimInExtLines;
    mTStyle = dim_.TextStyle;
    mTxtScl = dim_.TextScale;
    mDakr = dim_.Decimals;
    mDimT = dim_.DimText;
    mDimSynt = dim_.DimFactor;
    mAngT = dim_.AngleText;
    mAngSynt = dim_.AngleFactor;
    mDimArrow = dim_.DimArrowType;
    mDimVertToLine = dim_.DimTextVerticalToLine;
    mTextWX = 0, mTextHY = 0;
    if (parts_.ModSxd2)
        parts_.ModSxd2->InfoTextStyle(dim_.TextStyle, mTextWX, mTextHY);
}

void cModSxd1::MakeAngleText(float Angle, std::string& Text, int16_t& TStyle, float& TextScaleX, float& TextScaleY)
{
    Text = DimAngleToText(dim_.AngleFactor * Angle, dim_.Decimals, dim_.AngularUnitFormat) + dim_.AngleText + "\r";
    TStyle = dim_.TextStyle;
    TextScaleX = dim_.TextScale;
    TextScaleY = dim_.TextScale;
}

std::string cModSxd1::DimAngleToText(float angle, float decimals, int32_t format)
{
    if (decimals < 0)
        decimals = 0;
    float value = 0;
    char suffix = 0;
    switch (format) {
    case Decimal_Degrees:
        value = angle, suffix = kDimDegree;
        break;
    case Gradians:
        value = angle * 400 / 360, suffix = 'g';
        break;
    case Radians:
        value = static_cast<float>(angle * M_PI / 180), suffix = 'r';
        break;
    case Decimal_Degrees_Minutes_Seconds:
        return DecimalDegreesMinutesSeconds(angle);
    case Gradians_Minutes_Seconds:
        return GradiansMinutesSeconds(angle);
    default:
        return {};
    }
    std::string text;
    prgNew1::RoundFormatNumber(parts_.Conversion(), decimals, value, text);
    return text + suffix;
}

std::string cModSxd1::DecimalDegreesMinutesSeconds(float angle) { return DimSexagesimal(angle, kDimDegree, 60); }

std::string cModSxd1::GradiansMinutesSeconds(float angle) { return DimSexagesimal(angle * 400 / 360, 'g', 100); }

void cModSxd1::GetDimensionData(int16_t fileNumber, float x1hd, float y1hd, float Arrdst)
{
    SetDimensionProperties();
    VertexFiles::DimParams d;
    d.DimScale = dim_.DimScale;
    d.DimTextAbove = dim_.DimTextAbove;
    d.DimTextHorizontal = dim_.DimTextHorizontal;
    d.DimArrowSize = dim_.DimArrowSize;
    d.DimTickSize = dim_.DimTickSize;
    d.DimOutExtLines = dim_.DimOutExtLines;
    d.DimInExtLines = dim_.DimInExtLines;
    d.DimTextFont = dim_.TextStyle;
    d.DimTextScale = dim_.TextScale;
    d.DimDecimal = dim_.Decimals;
    if (parts_.ModSxd2)
        parts_.ModSxd2->InfoTextStyle(dim_.TextStyle, d.WidthFactor, d.HeightFactor);
    d.DimDefText = dim_.DimText;
    d.DimFactor = dim_.DimFactor;
    d.DimArrowType = dim_.DimArrowType;
    d.DirectionX = x1hd;
    d.DirectionY = y1hd;
    d.Offset = Arrdst;
    d.DimTextVerticalToLine = dim_.DimTextVerticalToLine;
    d.DimUnitFormat = dim_.UnitFormat;
    d.DimFractionalTick = static_cast<float>(dim_.FractionalTick);
    d.DimAngularUnitFormat = dim_.AngularUnitFormat;
    const std::string lines = VertexFiles::FormatDimParams(d);
    int64_t pos = 0;
    LibFileIO::GetFilePos(fileNumber, pos);
    LibFileIO::WriteStrAt(fileNumber, pos, lines);
}
