// The line step of a text in a Windows font: the text drawn by the device
// (with its alignment in the stored box and a placeholder box where the
// device did not draw it), turned into outline strokes of the font, or
// written as native text elements to DXF, SVG and SWF; measured and
// pick-tested on the same roads.
#include "control/view/cModSxd2_text.h"

#include "control/common/KeloEngine.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/render/PrgRest_render.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>
#include <cmath>

namespace {

// The top of a device text cell lies this part of the line step above the
// line's baseline.
constexpr double WinTextBaseline = 0.82;
// Device fonts beyond this many pixels are never asked of the device.
constexpr int32_t WinTextMaxPixels = 16777;
// When BoxX2 holds exactly this value the call has no stored box: AlignShift then gives no shift
// and Run skips its test against the view.
constexpr float WinTextBoxUnknown = -10000000.0f;

// A row-vector affine map: [x y 1] times the matrix, kept in double while a
// text's matrices are multiplied.
struct WinAffine {
    // Starts as the identity. (a, b) is the image of the x unit vector, (c, d) that of the y unit
    // vector, and (e, f) the image of the origin.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static WinAffine Of(const LibMath::Matrix& m)
    {
        // Only the first two columns are taken, so the matrix must be affine; its third row is the
        // translation.
        return {m(1, 1), m(1, 2), m(2, 1), m(2, 2), m(3, 1), m(3, 2)};
    }
    static WinAffine Move(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static WinAffine Scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    // Positive degrees turn the x axis towards the y axis: 90 sends (1, 0) to (0, 1).
    static WinAffine Rotate(double deg)
    {
        const double r = deg * 3.14159265358979323846 / 180.0;
        return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
    }
    // This map first, then n.
    WinAffine Then(const WinAffine& n) const
    {
        // The order matters: Scale(2, 2).Then(Move(5, 0)) sends x = 1 to 7, while Move(5,
        // 0).Then(Scale(2, 2)) sends it to 12.
        return {a * n.a + b * n.c, a * n.b + b * n.d, c * n.a + d * n.c,
                c * n.b + d * n.d, e * n.a + f * n.c + n.e, e * n.b + f * n.d + n.f};
    }
    void Map(double x, double y, double& ox, double& oy) const
    {
        ox = a * x + c * y + e;
        oy = b * x + d * y + f;
    }
    // The length of the image of the vector (x, y).
    double Length(double x, double y) const { return std::hypot(a * x + c * y, b * x + d * y); }
};

struct WinPoint {
    double x = 0, y = 0;
};

// One Windows-font line step of a text call.
class WinTextStep {
public:
    // The step keeps references only, so it must not outlive the call. What it finds goes back
    // through the call: the widened box, iClr set to -2 for a pick, and a corrected ScaleY.
    WinTextStep(cModSxd2& s2, SxdTextCall& call) : s2_(s2), c_(call), in_(KeloInstance::Of(s2.klIndex())) {}

    void Run(const std::string& text);
    // The text T from the pen position (x0, y0) as outline strokes (or as
    // device lines where the output is the screen).
    void Outline(const std::string& text, double x0, double y0);

private:
    void Prepare(double x0, double y0);
    bool DeviceLine(const std::string& line, double x, double y, bool first);
    void Export(const std::string& line, double x, double y);
    void Placeholder(const std::string& line, double x, double y, double shift, bool haveExtents, double W,
                     double H, const WinAffine& L, bool mirrored);
    void PushFastText(const std::string& line, double x, double y);
    double AlignShift(const std::string& line);
    bool Extent(const std::string& line, int32_t height, int32_t width, int32_t& dx, int32_t& dy);
    void Widen(double x, double y);
    void OutlineAtZero(const std::string& text, double x0, double y0);
    void OutlineMeasure(const std::string& text, double x0, double y0);
    bool Exporting() const { return c_.DxfOut == 1 || c_.dim.WriteToSVG || c_.dim.WriteToSWF; }
    int32_t Pixels(double d, bool alongY) const
    {
        const int32_t p = alongY ? prgSxd4::DistToPixelsY(static_cast<float>(d), s2_.klIndex())
                                 : prgSxd4::DistToPixelsX(static_cast<float>(d), s2_.klIndex());
        // A length that comes to no pixels still counts as one, so a tiny text asks for a
        // one-pixel font and not for size zero.
        return p == 0 ? 1 : p;
    }
    bool TopLeft() const { return c_.prop.OriginTopLeft() != 0; }
    // A line's characters: a host's UTF-8 text counts each letter once.
    size_t Characters(const std::string& line) const
    {
        return LibMath::RecordBytes(c_.s2.Parts().Conversion(), line).size();
    }

    cModSxd2& s2_;
    SxdTextCall& c_;
    KeloInstance& in_;
    // Values of the whole text.
    WinAffine M_, G_;
    // Line step and advance after the matrix, then the text's angle in degrees: A0_ as measured in
    // the drawing, A_ with its sign turned for a top-left origin, as the device and the fast text
    // records take it.
    double Hm_ = 0, Wm_ = 0, A0_ = 0, A_ = 0;
    int32_t Hpx_ = 1, Wpx_ = 1, escapement_ = 0, weight_ = 400;
    // The colour and selection flag handed to the device, which differ from iClr when the text is
    // drawn as the selection marker.
    int16_t colour_ = 0, selected_ = 0;
    double x0_ = 0, y0_ = 0;
    // The unsplit text, kept because the outline and stroke routes take all lines at once even
    // when they are entered from a single line.
    std::string whole_;
    // Set when one line step has already dealt with the whole text, so that the line loop does not
    // go on to the next line.
    bool ended_ = false;
};

// Works out everything that depends on the pen position and the matrix. Run and Outline both call
// it before they draw or measure, since the other methods read these members without checking
// them.
void WinTextStep::Prepare(double x0, double y0)
{
    x0_ = x0;
    y0_ = y0;
    M_ = c_.TransformOn == 1 ? WinAffine::Of(c_.Matrix) : WinAffine{};
    // The glyph scales come before the move, so they stretch the letters about the pen position
    // and leave the position itself alone.
    G_ = WinAffine::Scale(c_.gsx, c_.gsy).Then(WinAffine::Move(x0, y0)).Then(M_);
    // Lengths are taken through the matrix without its translation: a line step of 10 under a
    // matrix that doubles y gives 20.
    Hm_ = M_.Length(0, c_.h);
    Wm_ = M_.Length(c_.w, 0);
    double ox = 0, oy = 0, ux = 0, uy = 0;
    // The angle is that of the transformed x axis, found from the images of (0, 0) and (1, 0); a
    // translation moves both points alike and so does not change it.
    M_.Map(0, 0, ox, oy);
    M_.Map(1, 0, ux, uy);
    float deg = 0;
    cGeomLib geom;
    geom.AngleOfPoint(static_cast<float>(ux), static_cast<float>(uy), static_cast<float>(ox), static_cast<float>(oy),
                      deg);
    A0_ = deg;
    A_ = TopLeft() ? -A0_ : A0_;
    Hpx_ = Pixels(Hm_, true);
    // The device font gets half the advance as its character width; DeviceLine halves it in the
    // same way when it asks for extents, and the two must stay alike.
    Wpx_ = Pixels(Wm_ / 2, false);
    // The device takes the angle in tenths of a degree: 30 degrees become 300, or -300 with a
    // top-left origin.
    escapement_ = static_cast<int32_t>(std::lround(A_ * 10));
    weight_ = c_.bold != 0 ? 800 : 400;
    int16_t pass = 0, SelClr = 0, SelPoi = 0, DrawPax = 0, DrawStyle = 0, BakRnd = 0;
    s2_.Painter().GetCurrentGraphClretc(pass, SelClr, SelPoi, DrawPax, DrawStyle, BakRnd);
    // The selection marker draws the text selected, in the selection colour.
    colour_ = c_.iClr;
    selected_ = 0;
    if (c_.iClr == SelPoi) {
        colour_ = SelClr;
        selected_ = -1;
    }
}

// Asks the device for the size of a line in pixels. The angle passed is 0, so the size is that of
// the unturned text and the caller applies the matrix. On failure the result is false.
bool WinTextStep::Extent(const std::string& line, int32_t height, int32_t width, int32_t& dx, int32_t& dy)
{
    dx = dy = 0;
    return SurfaceOf(s2_.Parts())
        .TextExtentPoint(line, c_.fontName, height, width, 0, weight_, c_.italic, c_.underline, c_.strikeOut,
                         c_.charSet, dx, dy);
}

double WinTextStep::AlignShift(const std::string& line)
{
    if ((c_.Align != 8 && c_.Align != 16) || c_.BoxX2 == WinTextBoxUnknown)
        return 0;
    // A matrix that flattens the line step to nothing would leave no height to measure with, so
    // the untransformed step is used instead.
    const int32_t height = Hm_ == 0 ? Pixels(c_.h, true) : Hpx_;
    int32_t dx = 0, dy = 0;
    if (!Extent(line, height, 0, dx, dy))
        return 0;
    const double width = in_.Store().DrawUnitsY(dx);
    const double room = static_cast<double>(c_.BoxX2) - c_.BoxX1 - width;
    return c_.Align == 8 ? room : room / 2;
}

void WinTextStep::Widen(double x, double y)
{
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    // The first point replaces whatever the box arguments held, so the values they came in with
    // cannot leak into the result. Later points, also those of further lines of the call, only
    // enlarge it.
    if (!c_.measured) {
        c_.measured = true;
        c_.BoxX1 = c_.BoxX2 = fx;
        c_.BoxY1 = c_.BoxY2 = fy;
        return;
    }
    c_.BoxX1 = std::min(c_.BoxX1, fx);
    c_.BoxY1 = std::min(c_.BoxY1, fy);
    c_.BoxX2 = std::max(c_.BoxX2, fx);
    c_.BoxY2 = std::max(c_.BoxY2, fy);
}

// Splits the text at carriage returns and sends each line to DeviceLine, or hands the whole text
// to the outline route once and returns. Quality -1 selects the device; with any other value,
// measuring and picking go to the outlines, and so does drawing unless a native export or a
// block's fast lines ask for the device route.
void WinTextStep::Run(const std::string& text)
{
    if (text.empty())
        return;
    // Ordinary screen drawing leaves a text whose stored box lies outside
    // the view widened by a cell.
    const bool screen = c_.iClr >= 0 && c_.MeasureOn == 0 && c_.InBlock == 0 && c_.pass == 0 && !Exporting();
    // Measuring, picking, blocks, exports and the other passes must not be cut short here, because
    // their result does not depend on what the window shows.
    if (screen && c_.BoxX2 != WinTextBoxUnknown &&
        (c_.BoxX2 < c_.vx1 || c_.BoxX1 > c_.vx2 || c_.BoxY2 < c_.vy1 || c_.BoxY1 > c_.vy2))
        return;
    // A text read from a file hands one file line per step, each one line
    // step further on.
    const double step = c_.fromFile ? c_.fileLines * static_cast<double>(c_.h) : 0;
    // With a top-left origin y grows downwards, so further lines add to y; otherwise they
    // subtract. The third line of a file with a step of 10 starts 20 away from Y, as fileLines is
    // then 2.
    Prepare(c_.X, TopLeft() ? c_.Y + step : c_.Y - step);
    whole_ = text;
    std::string t = text;
    // The closing return makes the last line end like the others for the split.
    if (t.back() != '\r')
        t += '\r';
    std::vector<std::string> lines;
    int32_t longest = 0;
    const int32_t n = prgSxd4::SplitByText(t, "\r", lines, longest);
    double x = x0_, y = y0_;
    // The split lines are counted from 1; slot 0 is not a line.
    for (int32_t i = 1; i <= n && !ended_; ++i) {
        std::string line = lines[static_cast<size_t>(i)];
        // Trailing blanks are dropped, so "ab  " is handled as "ab" and they do not widen an
        // aligned or measured line. A line of blanks alone shrinks to nothing and is then replaced
        // by one blank, so the device never gets an empty string.
        line.erase(line.find_last_not_of(' ') == std::string::npos ? 0 : line.find_last_not_of(' ') + 1);
        if (line.empty())
            line = " ";
        const int16_t quality = c_.prop.PltTextQuality();
        bool device = quality == -1;
        if (!device) {
            if (c_.iClr == -1 || c_.MeasureOn != 0) {
                // Outline measurement and pick test take the whole text at
                // the lowest quality, at once.
                OutlineMeasure(whole_, x0_, y0_);
                return;
            }
            if (Exporting() && c_.prop.VectorTextExportOn() == 0)
                device = true; // native export of this line below
            else if (!(c_.InBlock == 1 && c_.pass == 3)) {
                Outline(whole_, x0_, y0_);
                return;
            } else
                device = true;
        }
        // False means that the answer for the whole text is already known, so the remaining lines
        // are left out.
        if (device && !DeviceLine(line, x, y, i == 1))
            return;
        x = c_.X;
        y = TopLeft() ? y + c_.h : y - c_.h;
    }
}

void WinTextStep::OutlineAtZero(const std::string& text, double x0, double y0)
{
    // The lowest quality is enough to measure or pick; the setting is
    // restored whatever the route did.
    const int16_t quality = c_.prop.PltTextQuality();
    c_.prop.PltTextQuality(0);
    Outline(text, x0, y0);
    c_.prop.PltTextQuality(quality);
}

void WinTextStep::OutlineMeasure(const std::string& text, double x0, double y0)
{
    // Picking uses this road too, but only a measurement gets the margin below.
    const bool measuring = c_.MeasureOn != 0 && c_.iClr != -1;
    OutlineAtZero(text, x0, y0);
    if (measuring) {
        // The measured box grows by one hundredth at its right and upper limits: a box from 0 to
        // 200 ends at 202.
        c_.BoxX2 += (c_.BoxX2 - c_.BoxX1) / 100;
        c_.BoxY2 += (c_.BoxY2 - c_.BoxY1) / 100;
    }
    ended_ = true;
}

// Handles one line in the order measure or pick, export, draw; each of the earlier uses returns
// before the drawing. The result is false when later lines need no visit: a pick has been settled,
// or the strokes have measured the whole text.
bool WinTextStep::DeviceLine(const std::string& line, double x, double y, bool first)
{
    const bool measuring = c_.MeasureOn != 0;
    const bool picking = c_.iClr == -1;
    const bool topLeft = TopLeft();
    const double h = c_.h, w = c_.w;
    const double shift = AlignShift(line);

    // The extents box of the line, in drawing units.
    bool haveExtents = false;
    double W = 0, H = 0;
    // The extents cost a call to the device, so they are asked only where a box is needed.
    // Placeholder can do without them and then estimates the box from the advance.
    if (measuring || picking || c_.pass == 2 || c_.FastTextOn == 1) {
        int32_t dx = 0, dy = 0;
        // The untransformed h and w are used here, because L applies the glyph scales and the
        // matrix to the box afterwards; the sizes from Prepare would count the matrix twice.
        if (Extent(line, Pixels(h, true), Pixels(w / 2, false), dx, dy)) {
            haveExtents = true;
            if (measuring) {
                // A measured box takes its size from the advance and the line step, not from the
                // device's pixels: five characters with an advance of 2 are 10 wide. The device
                // call then only decides whether this road can be used.
                W = static_cast<double>(Characters(line)) * w;
                H = h;
            } else {
                W = in_.Store().DrawUnitsX(dx);
                H = in_.Store().DrawUnitsY(dy);
            }
        } else if (measuring) {
            // No device measure: the strokes of the whole text measure it.
            c_.StrokeLine(whole_);
            ended_ = true;
            return false;
        }
    }

    // The line's matrix from the cell top; a mirroring one from the cell
    // bottom, so that the text stands on its line.
    const double top = topLeft ? y - (1 - WinTextBaseline) * h : y + WinTextBaseline * h;
    // Local (0, 0) is the upper left of the text cell. With y upwards, a baseline at 100 and a
    // step of 10, it lies at 108.2; the mirrored case below starts from 98.2, one full step lower.
    WinAffine L = WinAffine::Scale(c_.gsx, c_.gsy).Then(WinAffine::Move(x, top)).Then(M_);
    // Axis scales of opposite sign mean a mirror image. Near a quarter turn a is only rounding
    // noise whose sign says nothing, hence the lower limit on it.
    const bool mirrored = L.a * L.d < 0 && std::abs(L.a) >= 0.000001;
    if (mirrored) {
        const double bottom = topLeft ? y + (1 - WinTextBaseline) * h : y - (1 - WinTextBaseline) * h;
        L = WinAffine::Scale(c_.gsx, c_.gsy).Then(WinAffine::Move(x, bottom)).Then(M_);
    }
    // The height carries a sign: the box runs from the local origin to -HH, which is towards the
    // cell's other edge for either origin and, after the second change of sign, for a mirrored
    // line as well.
    double HH = topLeft ? -H : H;
    if (mirrored)
        HH = -HH;
    WinPoint box[4] = {{0, 0}, {0, -HH}, {W, -HH}, {W, 0}};
    // The origin is now the bottom edge, so swapping the pairs keeps corners 0 and 3 on the cell's
    // top edge and 1 and 2 on its bottom edge, as in the plain case.
    if (mirrored) {
        std::swap(box[0], box[1]);
        std::swap(box[2], box[3]);
    }
    WinPoint corner[4];
    for (int i = 0; i < 4; ++i) {
        L.Map(box[i].x, box[i].y, corner[i].x, corner[i].y);
        // The shift is a distance along the drawing's x axis, so it is added after the matrix and
        // is neither scaled nor turned by it.
        corner[i].x += shift;
    }

    if (picking) {
        if (!haveExtents) {
            // Without extents there is no box to test, and the call is answered with the same -2
            // as a hit.
            c_.iClr = -2;
            return false;
        }
        if (prgSxd4::TextBoxCrossesSelectBox(
                static_cast<float>(corner[0].x), static_cast<float>(corner[0].y), static_cast<float>(corner[1].x),
                static_cast<float>(corner[1].y), static_cast<float>(corner[2].x), static_cast<float>(corner[2].y),
                static_cast<float>(corner[3].x), static_cast<float>(corner[3].y), s2_.selx1m, s2_.sely1m,
                s2_.selx2m, s2_.sely2m, s2_.klIndex()) == -1) {
            c_.iClr = -2;
            return false;
        }
        // This line was missed, but a later one may still be hit.
        return true;
    }
    if (measuring) {
        for (const WinPoint& p : corner)
            Widen(p.x, p.y);
        return true;
    }
    if ((c_.DxfOut == 1 && !c_.dim.fHandlesJob) || c_.dim.WriteToSVG || c_.dim.WriteToSWF) {
        // During a repaint nothing is written to the export, yet the line counts as handled and
        // does not go on to the device.
        if (!c_.dim.RePaintOn)
            Export(line, x + shift, y);
        return true;
    }
    // Negative colours are signals and not pens, so nothing is drawn with them.
    if (c_.iClr < 0)
        return true;

    bool drawn = false, text = true;
    // Clearing text sends the line to the substitute drawing further down without asking the
    // device: for fast text, and in pass 3 when no fast lines are being collected.
    if (c_.FastTextOn == 1)
        text = false;
    else if (c_.pass == 3) {
        if (c_.dim.FastLinesOn)
            PushFastText(line, x, y);
        else
            text = false;
    }
    if (text) {
        // At such a size the surface is cleared in the text's colour instead of asking for the
        // font. It counts as drawn, so no placeholder follows.
        if (Hpx_ > WinTextMaxPixels || Wpx_ > WinTextMaxPixels) {
            SurfaceOf(s2_.Parts()).ColorCls(c_.prop.GetPalColorHdc(colour_));
            drawn = true;
        } else if (Hpx_ > 0 && Wpx_ > 0) {
            double rx = 0, ry = 0;
            // The device places the text by the origin of L, which is the cell's corner and not
            // the baseline.
            L.Map(0, 0, rx, ry);
            float fx = static_cast<float>(rx + shift), fy = static_cast<float>(ry);
            int32_t px = 0, py = 0;
            in_.Store().SxdLngPoint(fx, fy, px, py);
            // The device aligns the line itself only in its own quality, with 2 for Align 8 and 1
            // for Align 16. It then needs the stored box in pixels; for code 0 the box stays all
            // zeros.
            const int32_t code =
                c_.prop.PltTextQuality() != -1 ? 0 : c_.Align == 8 ? 2 : c_.Align == 16 ? 1 : 0;
            int32_t bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
            if (code != 0) {
                float ax = c_.BoxX1, ay = c_.BoxY1, cx = c_.BoxX2, cy = c_.BoxY2;
                in_.Store().SxdLngPoint(ax, ay, bx1, by1);
                in_.Store().SxdLngPoint(cx, cy, bx2, by2);
            }
            std::string t = line, font = c_.fontName;
            drawn = SurfaceOf(s2_.Parts()).mText(t, font, px, py, Hpx_, Wpx_, escapement_, weight_, c_.italic,
                                                 c_.underline, c_.strikeOut, c_.charSet, colour_, selected_, code,
                                                 bx1, by1, bx2, by2) != 0;
        }
    }
    // A substitute is drawn when the device was not asked, in pass 2 even if the device drew the
    // text, and in the other passes except 3 when the device failed. In pass 3 a queued fast text
    // needs none.
    if (!text || (c_.pass != 3 && (c_.pass == 2 || !drawn))) {
        if (c_.prop.PltTextQuality() != -1) {
            // The outline covers all lines at once, so only the first line starts it; otherwise a
            // text of three lines would be drawn three times over.
            if (first)
                OutlineAtZero(whole_, x0_, y0_);
        } else {
            Placeholder(line, x, y, shift, haveExtents, W, HH, L, mirrored);
        }
    }
    return true;
}

// Draws a parallelogram in place of the line, with two strokes that meet at its centre. H arrives
// with the sign DeviceLine gave it, so the corners come out in the same order as there.
void WinTextStep::Placeholder(const std::string& line, double x, double y, double shift, bool haveExtents,
                              double W, double H, const WinAffine& L, bool mirrored)
{
    WinPoint p[4];
    if (haveExtents) {
        WinPoint box[4] = {{0, 0}, {0, -H}, {W, -H}, {W, 0}};
        if (mirrored) {
            std::swap(box[0], box[1]);
            std::swap(box[2], box[3]);
        }
        for (int i = 0; i < 4; ++i) {
            L.Map(box[i].x, box[i].y, p[i].x, p[i].y);
            p[i].x += shift;
        }
    } else {
        // The estimate counts at least one character, so that even an empty line gives a box with
        // some width: four characters with an advance of 2 are 8 wide.
        const double n = static_cast<double>(std::max<size_t>(Characters(line), 1));
        // G_ already contains the move to the pen position, so the cell is given relative to it;
        // absolute coordinates would be moved twice.
        const double lx = x - x0_ + shift, ly = y - y0_, h = c_.h, wide = n * c_.w;
        const WinPoint cell[4] = {{lx, ly}, {lx, ly + h}, {lx + wide, ly + h}, {lx + wide, ly}};
        for (int i = 0; i < 4; ++i)
            G_.Map(cell[i].x, cell[i].y, p[i].x, p[i].y);
    }
    const auto f = [](double v) { return static_cast<float>(v); };
    int16_t colour = c_.iClr;
    NeedPart(s2_.Parts().ModSxd1)
        .ShowParallilogrammo(f(p[0].x), f(p[0].y), f(p[1].x), f(p[1].y), f(p[2].x), f(p[2].y), f(p[3].x),
                             f(p[3].y), colour);
    // The middle of a diagonal is the centre of any parallelogram, so this also holds for turned
    // and slanted text.
    const double cx = (p[1].x + p[3].x) / 2, cy = (p[1].y + p[3].y) / 2;
    PainterCalls& painter = s2_.Painter();
    const WinPoint& from = mirrored ? p[0] : p[1];
    const WinPoint& to = mirrored ? p[3] : p[2];
    painter.SxdLine(f(from.x), f(from.y), f(cx), f(cy), c_.iClr);
    painter.SxdLine(f(cx), f(cy), f(to.x), f(to.y), c_.iClr);
}

void WinTextStep::PushFastText(const std::string& line, double x, double y)
{
    TextPattern_t r;
    r.FontName = c_.fontName;
    r.Text = line;
    // The order of these nine values is part of the record: box, position, line step, advance,
    // angle. Step, advance and angle already include the matrix, while x and y are still the
    // text's own coordinates.
    r.Reals = {c_.BoxX1, c_.BoxY1, c_.BoxX2, c_.BoxY2, static_cast<float>(x), static_cast<float>(y),
               static_cast<float>(Hm_), static_cast<float>(Wm_), static_cast<float>(A_)};
    r.Weight = weight_;
    r.Italic = c_.italic;
    r.Underline = c_.underline;
    r.StrikeOut = c_.strikeOut;
    r.CharSet = c_.charSet;
    r.Reserved1 = s2_.ItemColor;
    r.Reserved2 = c_.Align;
    std::string pattern;
    s2_.MakeTextPatternString(pattern, r);
    s2_.PushFastText(std::move(pattern));
}

// Writes one line as a native text element to the first output that is on: DXF, then SVG, then
// SWF. The position goes through the matrix here, because the callers pass it untransformed.
void WinTextStep::Export(const std::string& line, double x, double y)
{
    PainterCalls& p = s2_.Painter();
    const auto A0 = static_cast<float>(A0_);
    double px = 0, py = 0;
    M_.Map(x, y, px, py);
    if (c_.DxfOut == 1) {
        // DXF and SWF take two thirds of the line step as letter height, SVG the whole step. For a
        // step of 15 the DXF height is 10, and the point is moved 2 at right angles to the text's
        // direction.
        const double height = G_.Length(0, 2.0 / 3.0 * c_.h);
        cGeomLib geom;
        float mx = 0, my = 0;
        geom.PolarPoint(static_cast<float>(px), static_cast<float>(py), static_cast<float>(0.2 * height), A0 + 90,
                        mx, my);
        // A slot left empty is drawn in the store's own face, which the
        // style table declares as STANDARD and no FONTn: a text naming a
        // style the file does not declare is refused or repaired by readers.
        std::string style =
            c_.prop.FontSlotHasFace(c_.styleFont) ? "FONT" + std::to_string(c_.styleFont) : std::string("STANDARD");
        p.DxfTEXT(mx, my, 0, static_cast<float>(height), A0, style, line);
    } else if (c_.dim.WriteToSVG) {
        p.SvgAddText(c_.sElementId, line, c_.fontName, static_cast<float>(px), static_cast<float>(py),
                     static_cast<float>(G_.Length(0, c_.h)), c_.bold != 0, c_.italic != 0, A0,
                     c_.prop.GetPalColorHdc(c_.iClr), p.DrawWidth());
    } else if (c_.dim.WriteToSWF) {
        p.SwfAddText(line, c_.fontName, static_cast<float>(px), static_cast<float>(py),
                     static_cast<float>(G_.Length(0, 2.0 / 3.0 * c_.h)), A0, c_.prop.GetPalColorHdc(c_.iClr),
                     c_.bold != 0, c_.italic != 0);
    }
}

// Draws, measures, picks or exports all lines from one starting point. It repeats Prepare, since
// callers may start it at a position of their own.
void WinTextStep::Outline(const std::string& text, double x0, double y0)
{
    // The font size below is divided by ScaleY, so zero or a negative value becomes 1. The
    // argument is a reference, so the caller sees the new value as well.
    if (c_.ScaleY <= 0)
        c_.ScaleY = 1;
    Prepare(x0, y0);
    double angle = A0_;
    while (angle >= 360)
        angle -= 360;
    const double sx = c_.ScaleX == 0 ? 1.0 : c_.ScaleX, sy = c_.ScaleY;
    double mx = 0, my = 0;
    M_.Map(x0, y0, mx, my);
    const double S = G_.Length(0, c_.h);
    double dx = 0, dy = -S;
    if (angle != 0) {
        // The next line lies at right angles below the current one: at 0 degrees the step is (0,
        // -S), at 90 degrees it is (S, 0).
        const double r = (angle + 270) * 3.14159265358979323846 / 180.0;
        dx = S * std::cos(r);
        dy = S * std::sin(r);
    }
    if (TopLeft())
        dy = -dy;
    const bool exporting = c_.DxfOut == 1 || c_.dim.WriteToSVG || c_.dim.WriteToSWF;
    const bool device = c_.iClr != -1 && c_.MeasureOn == 0 && c_.pass != 1 && c_.pass != 2 &&
                        !(c_.InBlock == 1 && c_.pass == 3) && !exporting;
    if (device) {
        // The device puts the top of the cell at the given point and the strokes start from the
        // baseline, so only device text is raised by most of a line step.
        const double r = (angle + 90) * 3.14159265358979323846 / 180.0;
        mx += 0.8 * S * std::cos(r);
        my += 0.8 * S * std::sin(r);
    }
    std::string t = text;
    if (t.empty() || t.back() != '\r')
        t += '\r';
    PainterCalls& p = s2_.Painter();
    // The size is divided by sy because O multiplies the strokes by it again: with a step of 10
    // and sy 2 the font is asked for at 3 and comes out at 6.
    const float size = static_cast<float>(G_.Length(0, c_.h * 0.6 / sy));
    size_t from = 0;
    for (size_t cr = t.find('\r'); cr != std::string::npos; cr = t.find('\r', from)) {
        const std::string line = t.substr(from, cr - from);
        from = cr + 1;
        const WinAffine O = WinAffine::Rotate(angle).Then(WinAffine::Scale(sx, sy)).Then(WinAffine::Move(mx, my));
        if (device) {
            int32_t px = 0, py = 0;
            auto fx = static_cast<float>(mx), fy = static_cast<float>(my);
            in_.Store().SxdLngPoint(fx, fy, px, py);
            std::string l = line, font = c_.fontName;
            SurfaceOf(s2_.Parts())
                .mText(l, font, px, py, Hpx_, Wpx_, escapement_, weight_, c_.italic, c_.underline, c_.strikeOut,
                       c_.charSet, colour_, selected_, 0, 0, 0, 0, 0);
        } else if (c_.pass == 1 && c_.prop.PltVectorTextOn() == 0) {
            const auto F = static_cast<float>(Hm_);
            // The plot file holds the label in the code page's bytes.
            p.SetPLTText(LibMath::StrConvLCID(c_.s2.Parts().Conversion(), line, 128), static_cast<float>(mx), static_cast<float>(my), 0.6f * F, F, static_cast<float>(A0_),
                         static_cast<int16_t>(std::abs(c_.iClr)));
        } else {
            std::vector<float> x1, y1, x2, y2;
            const int32_t n = PrgRest::GetTextVectors(line, c_.fontName, size, c_.bold, c_.italic, x1, y1, x2, y2,
                                                      s2_.klIndex());
            const auto count = static_cast<int32_t>(
                std::min({x1.size(), y1.size(), x2.size(), y2.size()}));
            // The strokes are counted from 1. The shortest of the four arrays limits the loop too,
            // so a count larger than the arrays cannot read past their end.
            for (int32_t i = 1; i <= n && i < count; ++i) {
                const auto k = static_cast<size_t>(i);
                double ax = 0, ay = 0, bx = 0, by = 0;
                O.Map(x1[k], y1[k], ax, ay);
                O.Map(x2[k], y2[k], bx, by);
                const auto fax = static_cast<float>(ax), fay = static_cast<float>(ay);
                const auto fbx = static_cast<float>(bx), fby = static_cast<float>(by);
                // Measuring comes before picking and picking before every output, so a measured or
                // tested text leaves no strokes behind.
                if (c_.MeasureOn != 0) {
                    Widen(ax, ay);
                    Widen(bx, by);
                } else if (c_.iClr == -1) {
                    if (p.SxdSelectLine(fax, fay, fbx, fby, -1)) {
                        // The first stroke that is hit settles the pick; the remaining strokes and
                        // lines are not tested.
                        c_.iClr = -2;
                        return;
                    }
                } else if (c_.DxfOut == 1) {
                    p.DXFLine(fax, fay, 0, fbx, fby, 0);
                } else if (c_.dim.WriteToSVG) {
                    p.SvgAddLine(c_.sElementId, fax, fay, fbx, fby, c_.prop.GetPalColorHdc(c_.iClr), p.DrawWidth());
                } else if (c_.dim.WriteToSWF) {
                    p.SwfAddLine(fax, fay, fbx, fby, c_.prop.GetPalColorHdc(c_.iClr),
                                 static_cast<float>(p.DrawWidth()));
                } else {
                    p.SxdLineEx(fax, fay, fbx, fby, c_.iClr, 1, 0);
                }
            }
        }
        mx += dx;
        my += dy;
    }
}

} // namespace

// Entry from the text renderer. With outline 1 the text goes straight to the strokes, starting at
// the pen's height for a text read from a file and at Y otherwise; in the other case Run chooses
// the road.
void cModSxd2::SxdWinText(SxdTextCall& call, const std::string& text, int16_t outline)
{
    WinTextStep step(*this, call);
    if (outline == 1)
        step.Outline(text, call.X, call.fromFile ? call.penY : call.Y);
    else
        step.Run(text);
}
