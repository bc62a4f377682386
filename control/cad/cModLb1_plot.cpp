// The plot state handed to the plot tool and the HP-GL label lines of the
// texts drawn while plotting.
#include "control/cad/cModLb1.h"

#include "control/cad/ExchangeFile.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A label number: an 8-byte real rounded to 7 decimals, as VarToText
// writes it (a blank before a value that is not negative).
std::string PlotLabelNumber(double value)
{
    LibMath::RoundDoubleDecimals(value, 7);
    return prgNew1::VarToText(rt::Variant(value + 0.0)); // no "-0"
}

// A step grid size that the mapper can take: finite, whole, above 0.
bool PlotGridSize(double value, int32_t& out)
{
    // The fraction is cut before the range test, so 0.7 becomes 0 and is refused. The test must
    // precede the cast, since converting a NaN or an out-of-range real to an integer is undefined.
    const double whole = std::trunc(value);
    if (!std::isfinite(whole) || whole < 1 || whole > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(whole);
    return true;
}

} // namespace

void cModLb1::SetPrintProperties()
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    PlotState& p = Plot;
    p.PrintUnit = prop.PrintUnit_MM();
    // Flags are brought to 0 or 1, so a true value of -1 is stored as 1.
    p.Landscape = prop.PrintLandScapeOn() != 0 ? 1 : 0;
    p.FirstConstant = 1;
    p.SecondConstant = 3;
    p.MmPerInch = 25.4f;
    p.FactorX = prop.PrintFactorX();
    p.FactorY = prop.PrintFactorY();
    p.DotsPerInch = 360;
    p.PaperWidth = prop.PrintPaperX_MM();
    p.PaperHeight = prop.PrintPaperY_MM();
    p.PlotAll = prop.PrintAllOn() != 0 ? 1 : 0;
    p.ThirdConstant = 0;
    p.Baud = 9600;
    p.Parity = "N";
    p.DataBits = 8;
    p.StopBits = 1;
    p.PlotterUnit = prop.PltUnit();
    p.PenCount = 4;
    // Every pen entry is 1 here, so labels select pen 1 whatever their colour until other entries
    // are stored.
    p.Pens.fill(1);
    p.SecondPenCount = 4;
    p.PaperMargin = prop.PrintPaperMarginXY_MM();
}

// Starts a new label run: run it before SetPLTText, which relies on the mapper set here, and after
// SetPrintProperties, whose paper size and units give the grid.
void cModLb1::PLTTextInit(float x1, float y1, float x2, float y2)
{
    PlotState& p = Plot;
    // A unit of 0 would divide by zero below.
    if (p.PlotterUnit == 0)
        p.PlotterUnit = 0.025f;
    p.LabelCount = 0;
    p.Labels.assign(2000, std::string());
    p.WindowX1 = x1, p.WindowY1 = y1, p.WindowX2 = x2, p.WindowY2 = y2;
    int32_t width = 0, height = 0;
    const double unit = p.PlotterUnit;
    // Paper size in plotter steps: a print unit of 1, a width of 210 and a plotter unit of 0.5
    // give 1 * 10 * 210 / 0.5 = 4200. Both sizes must pass before the mapper is touched.
    mapperReady_ = PlotGridSize(double(p.PrintUnit) * 10 * p.PaperWidth / unit, width) &&
                   PlotGridSize(double(p.PrintUnit) * 10 * p.PaperHeight / unit, height);
    if (!mapperReady_)
        return; // no grid to map onto: the labels stand at 0
    ZoomMapper.OriginDownLeft = true;
    ZoomMapper.SetZoomFactor(width, height, x1, y1, x2, y2);
    ZoomMapper.NormalizeZoom(x1, y1, x2, y2, width, height);
}

void cModLb1::PLTTextErase()
{
    // Count and lines are reset together; a later SetPLTText starts again at the first line and
    // grows the list itself.
    Plot.LabelCount = 0;
    Plot.Labels.clear();
}

void cModLb1::SetPLTText(const std::string& text, float x, float y, float width, float height, float angle,
                         int16_t colour)
{
    PlotState& p = Plot;
    // LabelCount counts lines, four for each text, not texts. The list grows with 2000 lines to
    // spare: the 501st text needs 2004 lines and resizes it to 4004.
    p.LabelCount += 4;
    if (p.Labels.size() < size_t(p.LabelCount))
        p.Labels.resize(size_t(p.LabelCount) + 2000);
    // A colour beyond the pens wraps round them; a negative one, which the
    // wrap does not cover, takes pen 1.
    int32_t index = colour;
    // With 4 pens, colour 6 takes entry 2 and colour 4 entry 0. The entry is still checked against
    // the size of Pens, as PenCount is a separate value.
    if (index >= 0 && p.PenCount > 0 && index >= p.PenCount)
        index %= p.PenCount;
    int16_t pen = index >= 0 && index < int32_t(p.Pens.size()) ? p.Pens[size_t(index)] : int16_t(1);
    if (pen == 0)
        pen = 1;
    int32_t gx = 0, gy = 0;
    if (mapperReady_)
        ZoomMapper.PointToLong(x, y, gx, gy);
    // Scales the character size for SI: with a print unit of 1 the factor is 0.072, so a width of
    // 5 is written as 0.36.
    const double factor = 0.72 * p.PrintUnit / 10;
    std::string label = text;
    // Only trailing blanks go. A text of nothing but blanks still takes its four lines, with an
    // empty label.
    const size_t end = label.find_last_not_of(' ');
    label.resize(end == std::string::npos ? 0 : end + 1);
    const size_t at = size_t(p.LabelCount) - 4;
    // The mapper's whole numbers are tenths of the written coordinates: gx 1234 is written as
    // 123.4.
    p.Labels[at] = "PU;PA" + PlotLabelNumber(gx / 10.0) + "," + PlotLabelNumber(gy / 10.0) + "SP" +
                   std::to_string(pen) + ";";
    // The writing direction is given as cosine and sine, so angle 0 writes 1 and 0.
    p.Labels[at + 1] = "DI" + PlotLabelNumber(LibMath::CosDeg(angle)) + "," +
                       PlotLabelNumber(LibMath::SinDeg(angle)) + ";";
    p.Labels[at + 2] = "SI" + PlotLabelNumber(width * factor) + "," + PlotLabelNumber(height * factor) + ";";
    // The ETX byte ends an HP-GL label; without it the plotter would draw the following commands
    // as text.
    p.Labels[at + 3] = "LB" + label + '\x03';
}

void cModLb1::SearchExistPoli(std::string& drive, std::string& folder)
{
    drive.clear();
    folder.clear();
    std::string first;
    if (const char* path = std::getenv("PATH")) {
        first = path;
        first = first.substr(0, first.find(':'));
    }
    std::string bytes;
    // Only the first PATH entry and then the root are tried. The first poli.bat with content ends
    // the search, even when its lines give no drive or folder.
    for (const std::string& place : {first, std::string("/")}) {
        if (place.empty())
            continue;
        ExchangeFile::Reader in = ExchangeFile::Reader::FromFile(LibFileIO::AddBackslash(place) + "poli.bat");
        if (in.AtEnd())
            continue;
        try {
            // The first two lines are skipped. A third line "c:" gives drive "c", and a fourth
            // line "cd\poli" gives folder "poli"; the "cd" must be in small letters.
            in.Raw();
            in.Raw();
            const std::string d = in.Raw();
            drive = d.substr(0, 1);
            const std::string f = in.Raw();
            if (f.compare(0, 3, "cd\\") == 0 || f.compare(0, 3, "cd/") == 0) {
                folder = f.substr(3);
                folder.resize(folder.find_last_not_of(' ') == std::string::npos ? 0
                                                                                 : folder.find_last_not_of(' ') + 1);
            }
        } catch (const rt::Error&) {
        }
        return;
    }
}

void cModLb1::FindPoliDir(std::string& folder)
{
    std::string drive, found;
    SearchExistPoli(drive, found);
    // The drive is only tested for being there and does not enter the path: "c" and "poli" give
    // "/poli/". If either is empty, so is the result.
    folder = !drive.empty() && !found.empty() ? "/" + found + "/" : std::string();
}
