// The engine's dimension state from the control's settings, the dimension
// parameter file of the vertex dimension command, and angle texts in the
// five angular unit formats.
#include "control/store/cModSxd1.h"

#include "control/common/LibFileIO.h"
#include "control/common/VertexFiles.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgNew1.h"
#include "control/construct/KeloAngularUnitFormat.h"
#include "control/store/cModSxd2.h"
#include "platform/runtime/CodePage.h"

#include <cmath>
#include <numbers>

namespace {

// Written as a single code page byte, not UTF-8, so a text holding it must be converted before it
// goes into a text item, as MakeAngleText does.
constexpr char DimDegreeSign = '\xB0'; // the same byte in 1253 and 1252
constexpr char DimSecondsMark = '"';

// Only -1 counts as on and becomes 1; every other value, 1 included, becomes 0.
int16_t DimFlag(KeloBool v) { return v == -1 ? 1 : 0; }

// A whole number as the runtime's Str wrote it: a blank before it when not
// negative.
std::string DimWholeText(float v) { return prgNew1::VarToText(rt::Variant(static_cast<double>(v))); }

// Strips blanks at both ends only, so double blanks inside the text stay. A text of nothing but
// blanks comes back empty.
std::string DimTrim(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Whole units, then minutes and seconds of base parts (60 or 100), each
// truncated, never rounded.
std::string DimSexagesimal(float value, char unit, float base)
{
    // With base 60, 10.2578125 gives whole 10 and f 0.2578125; mm is 15.46875, so m is 15, and the
    // rest 0.46875 * 60 = 28.125 is cut to 28 seconds.
    const float whole = std::floor(value);
    std::string text = DimWholeText(whole) + unit;
    const float f = value - whole;
    // A whole value ends here with fixed zero minutes and seconds. The trim takes off the blank
    // that DimWholeText puts before the first number.
    if (f == 0)
        return DimTrim(text + " 0' 0" + DimSecondsMark);
    const float mm = f * base;
    const float m = std::floor(mm);
    text += " " + DimWholeText(m) + "'";
    const float g = mm - m;
    if (g == 0)
        return DimTrim(text + " 0" + DimSecondsMark);
    return DimTrim(text + " " + DimWholeText(std::floor(g * base)) + DimSecondsMark);
}

} // namespace

// Refreshes the shared DimState from the control's settings. GetDimensionParam and
// GetDimensionData call it first; MakeAngleText does not, and works with whatever the last refresh
// left there.
void cModSxd1::SetDimensionProperties()
{
    cKeloProp& p = NeedPart(parts_.KeloProp);
    DimensionState& d = DimState;
    d.DimScale = p.DimScale();
    // The three text placement switches go through DimFlag, so DimState and all that is filled
    // from it hold 1 or 0 and not the control's -1.
    d.DimTextAbove = DimFlag(p.DimTextAbove());
    d.DimTextHorizontal = DimFlag(p.DimTextHorizontal());
    d.DimTextVerticalToLine = DimFlag(p.DimTextVerticalToLine());
    d.DimArrowSize = p.DimArrowSize();
    d.DimTickSize = p.DimTickSize();
    d.DimOutExtLines = p.DimOutExtLines();
    d.DimInExtLines = p.DimInExtLines();
    d.DimTextFont = p.DimTextFont();
    d.DimTextScale = p.DimTextScale();
    d.DimDecimal = p.DimDecimal();
    d.DimDefText = p.DimDefText();
    d.DimFactor = p.DimFactor();
    d.DimArrowType = p.DimArrowType();
    d.AngleDefText = p.AngleDefText();
    d.AngleFactor = p.AngleFactor();
    d.DimUnitFormat = p.DimUnitFormat();
    d.DimFractionalTick = p.DimFractionalTick();
    d.DimAngularUnitFormat = p.DimAngularUnitFormat();
}

// Hands the dimension settings out one by one, after a refresh so that they are current. The unit
// format, the fractional tick and the angular format are not among them; a caller finds those in
// DimState.
void cModSxd1::GetDimensionParam(float& mDimScale, int16_t& mDimTadOn, int16_t& mDimTihOn, float& mDimAsz,
                                 float& mDimTsz, float& mDimExe, float& mDimExo, int16_t& mTStyle, float& mTxtScl,
                                 float& mDakr, std::string& mDimT, float& mDimSynt, std::string& mAngT,
                                 float& mAngSynt, int16_t& mDimArrow, float& mTextWX, float& mTextHY,
                                 int16_t& mDimVertToLine)
{
    SetDimensionProperties();
    const DimensionState& d = DimState;
    mDimScale = d.DimScale;
    mDimTadOn = d.DimTextAbove;
    mDimTihOn = d.DimTextHorizontal;
    mDimAsz = d.DimArrowSize;
    mDimTsz = d.DimTickSize;
    mDimExe = d.DimOutExtLines;
    mDimExo = d.DimInExtLines;
    mTStyle = d.DimTextFont;
    mTxtScl = d.DimTextScale;
    mDakr = d.DimDecimal;
    mDimT = d.DimDefText;
    mDimSynt = d.DimFactor;
    mAngT = d.AngleDefText;
    mAngSynt = d.AngleFactor;
    mDimArrow = d.DimArrowType;
    mDimVertToLine = d.DimTextVerticalToLine;
    // The width and height factors are no settings of their own: they are looked up from the text
    // font, so the font must already be refreshed.
    NeedPart(parts_.ModSxd2).InfoTextStyle(d.DimTextFont, mTextWX, mTextHY);
}

std::string cModSxd1::DecimalDegreesMinutesSeconds(float angle) { return DimSexagesimal(angle, DimDegreeSign, 60); }

// The angle comes in degrees and is scaled before it is split, and the parts are hundredths.
// 45.5625 degrees is 50.625 gradians: 50 whole, 62 minutes from 62.5, and 50 seconds from the
// remaining 0.5.
std::string cModSxd1::GradiansMinutesSeconds(float angle)
{
    return DimSexagesimal(angle * 400.0f / 360.0f, 'g', 100);
}

// Takes degrees and picks the unit by format. The three decimal formats share the rounding at the
// end; the two with minutes and seconds return early and take no notice of decimals. An unknown
// format gives an empty text.
std::string cModSxd1::DimAngleToText(float angle, float decimals, int32_t format)
{
    // A negative count of decimals is taken as none before it reaches the rounding.
    if (decimals < 0)
        decimals = 0;
    float value = 0;
    char suffix = 0;
    switch (format) {
    case Decimal_Degrees:
        value = angle;
        suffix = DimDegreeSign;
        break;
    case Gradians:
        value = angle * 400.0f / 360.0f;
        suffix = 'g';
        break;
    case Radians:
        value = static_cast<float>(angle * std::numbers::pi / 180.0);
        suffix = 'r';
        break;
    case Decimal_Degrees_Minutes_Seconds:
        return DecimalDegreesMinutesSeconds(angle);
    case Gradians_Minutes_Seconds:
        return GradiansMinutesSeconds(angle);
    default:
        return std::string();
    }
    std::string text;
    prgNew1::RoundFormatNumber(parts_.Conversion(), decimals, value, text);
    return text + suffix;
}

// Builds the angle text from DimState, so SetDimensionProperties must have run before. The angle
// is multiplied by AngleFactor while still in degrees, then converted to the unit. The default
// text follows the unit sign, and a carriage return closes the line, which GetTextBorder counts.
// One scale serves both directions.
void cModSxd1::MakeAngleText(float Angle, std::string& Text, int16_t& TStyle, float& TextScaleX, float& TextScaleY)
{
    const DimensionState& d = DimState;
    // The angular format is read straight from the control, unlike the rest, so a change to it
    // shows here even before DimState is refreshed.
    const int32_t format = NeedPart(parts_.KeloProp).DimAngularUnitFormat();
    // A text item holds the program's own text (UTF-8), as a host's texts
    // are: the degree sign and a Greek angle text then reach the Windows
    // fonts as what they are. The settings hold Unicode already.
    Text = LibMath::StrConvLCID(parts_.Conversion(), DimAngleToText(d.AngleFactor * Angle, d.DimDecimal, format), 64) +
           d.AngleDefText + "\r";
    TStyle = d.DimTextFont;
    TextScaleX = d.DimTextScale;
    TextScaleY = d.DimTextScale;
}

// Writes the current dimension settings as one parameter block, together with the caller's
// direction (x1hd, y1hd) and offset (Arrdst), which are not settings and come from the command.
void cModSxd1::GetDimensionData(int16_t fileNumber, float x1hd, float y1hd, float Arrdst)
{
    SetDimensionProperties();
    const DimensionState& d = DimState;
    VertexFiles::DimParams v;
    v.DimScale = d.DimScale;
    v.DimTextAbove = d.DimTextAbove;
    v.DimTextHorizontal = d.DimTextHorizontal;
    v.DimArrowSize = d.DimArrowSize;
    v.DimTickSize = d.DimTickSize;
    v.DimOutExtLines = d.DimOutExtLines;
    v.DimInExtLines = d.DimInExtLines;
    v.DimTextFont = d.DimTextFont;
    v.DimTextScale = d.DimTextScale;
    v.DimDecimal = d.DimDecimal;
    NeedPart(parts_.ModSxd2).InfoTextStyle(d.DimTextFont, v.WidthFactor, v.HeightFactor);
    // The default text is held as UTF-8, while the file takes bytes of the configured code page,
    // so it is converted on the way out.
    v.DimDefText = rt::CodePage::Get(LibMath::CodePageOf(parts_.Conversion())).Utf8ToBytes(d.DimDefText);
    v.DimFactor = d.DimFactor;
    v.DimArrowType = d.DimArrowType;
    v.DirectionX = x1hd;
    v.DirectionY = y1hd;
    v.Offset = Arrdst;
    v.DimTextVerticalToLine = d.DimTextVerticalToLine;
    v.DimUnitFormat = d.DimUnitFormat;
    v.DimFractionalTick = static_cast<float>(d.DimFractionalTick);
    v.DimAngularUnitFormat = d.DimAngularUnitFormat;
    v.hasUnitLines = true;
    // OpenFileLength sets the position the block is written at, so it has to run before the write.
    int64_t position = 0;
    LibFileIO::OpenFileLength(fileNumber, position);
    LibFileIO::WriteStrAt(fileNumber, position, VertexFiles::FormatDimParams(v));
}
