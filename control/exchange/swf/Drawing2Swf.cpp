/*
 * Builds a movie from drawing items given in world coordinates. OpenSWF creates the movie object
 * and fits the zoom, the item methods map their coordinates through that zoom into whole movie
 * units and fill a server object, and Finish hands the object over and counts it. CloseSWF saves
 * the movie and drops it, so items must come between the two calls; without a movie no object is
 * made. Path steps are relative offsets between mapped points, and colours share the one alpha set
 * at opening.
 */
#include "control/exchange/swf/Drawing2Swf.h"

#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/prgGlobals.h"
#include "control/exchange/raster/clsImage.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <limits>

// The nearest Long, a half to the even one; 0 when it does not fit (pen
// widths, text sizes, positions and angles handed to the server).
int32_t Drawing2Swf::NearestLong(double v)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = rt::RoundHalfEven(v);
    // The range is tested before the cast, because casting a double that does not fit an int32_t
    // is undefined. NaN and infinity end here too, and 3000000000 gives 0.
    if (!std::isfinite(r) || r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(r);
}

std::function<std::unique_ptr<swfMovie>()>& Drawing2Swf::Server()
{
    // Returned by reference so a caller can install its own factory. It is per thread and read
    // only when OpenSWF runs, so a change does not touch a movie already open; while empty,
    // NewSwfMovie is used.
    static thread_local std::function<std::unique_ptr<swfMovie>()> make;
    return make;
}

const KeloParts* Drawing2Swf::PartsFor(int32_t index)
{
    const auto& table = prgGlobals::oParts;
    // Slot 0 is never handed out, since 0 stands for no instance. Callers must expect null, also
    // from a slot inside the table.
    return index > 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)] : nullptr;
}

Drawing2Swf::Drawing2Swf() : klIndex_(prgGlobals::CurrentIndex) {}

Drawing2Swf::~Drawing2Swf()
{
    if (open_ != 0)
        CloseSWF();
}

int32_t Drawing2Swf::klIndex()
{
    // An object built while the current index was still 0 picks it up here on first use. Once
    // non-zero, the index stays until the setter changes it, even if the current instance changes.
    if (klIndex_ == 0)
        klIndex_ = prgGlobals::CurrentIndex;
    return klIndex_;
}

bool Drawing2Swf::OpenSWF(std::string& sSwfFile, int32_t lWidth, int32_t lHeight, float xMin, float yMin, float xMax,
                          float yMax, int32_t& lFrameBkColor, int32_t& lFrameRate, int16_t& Alpha)
{
    // A stage of a negative size is no movie a player can show: refused
    // like an empty one rather than written and reported as exported.
    if (sSwfFile.empty() || lWidth <= 0 || lHeight <= 0)
        return false;
    // The stage is written in twips (20 to the unit) in 31-bit fields: a
    // larger one would be written smaller than asked, its shapes held at
    // its edge, and is refused as too large.
    constexpr int32_t LargestStage = 1073741823 / 20;
    if (lWidth > LargestStage || lHeight > LargestStage)
        return false;
    // Written back through the reference, so the caller sees the 20 that replaced its 0.
    if (lFrameRate == 0)
        lFrameRate = 20;
    background_ = lFrameBkColor;
    // Only the upper end is limited. A negative alpha is kept, because LineColour and Fill test
    // for it.
    alpha_ = Alpha > 255 ? int16_t(255) : Alpha;
    file_ = sSwfFile;
    width_ = lWidth;
    height_ = lHeight;
    zoom_ = cZoom();
    movie_ = Server() ? Server()() : NewSwfMovie();
    movie_->SetMovieSize(lWidth, lHeight);
    uint8_t r = 0, g = 0, b = 0, unused = 0;
    LibMath::SplitRGB(lFrameBkColor, r, g, b, unused);
    movie_->SetBackground(r, g, b);
    movie_->SetFrameRate(lFrameRate);

    // The window corners are taken by value and the stage size is copied, so normalising cannot
    // alter the values the second fit starts from.
    auto fit = [this, lWidth, lHeight](float x1, float y1, float x2, float y2) {
        zoom_.SetZoomFactor(lWidth, lHeight, x1, y1, x2, y2);
        int32_t w = lWidth, h = lHeight;
        zoom_.NormalizeZoom(x1, y1, x2, y2, w, h);
    };
    fit(xMin, yMin, xMax, yMax);
    // A margin of 20 movie units at the first fit's scale round the window.
    const float w = zoom_.xZoomMax - zoom_.xZoomMin, h = zoom_.yZoomMax - zoom_.yZoomMin;
    // With a stage 400 wide and a fitted window 100 wide, the margin is 100 / (400 / 20) = 5 world
    // units on each side. The second fit starts from the requested window, not the first result. A
    // window with no width or height keeps the first fit.
    if (w != 0 && h != 0) {
        const float mx = w / (static_cast<float>(lWidth) / 20), my = h / (static_cast<float>(lHeight) / 20);
        fit(xMin - mx, yMin - my, xMax + mx, yMax + my);
    }
    open_ = 1;
    count_ = 0;
    return true;
}

// Saves only if at least one object was finished; an empty movie writes no file and returns false.
// The movie is released either way, so a second call also returns false.
bool Drawing2Swf::CloseSWF()
{
    bool written = false;
    if (movie_ && count_ > 0)
        written = movie_->SaveMovie(file_);
    movie_.reset();
    zoom_ = cZoom();
    open_ = 0;
    return written;
}

std::unique_ptr<swfObject> Drawing2Swf::NewObject()
{
    return movie_ ? movie_->NewObject() : nullptr;
}

// Needs an open movie. The caller's pointer is empty afterwards, and the raised count is what lets
// CloseSWF save.
int32_t Drawing2Swf::Finish(std::unique_ptr<swfObject>& object)
{
    ++count_;
    movie_->PrepareObject(0);
    movie_->AddObject(*object);
    object.reset();
    return 1;
}

// An alpha below 0 is no byte: every colour call of the export fails, and
// the server keeps its defaults.
void Drawing2Swf::LineColour(swfObject& o, int32_t colour)
{
    if (alpha_ < 0)
        return;
    uint8_t r = 0, g = 0, b = 0, unused = 0;
    LibMath::SplitRGB(colour, r, g, b, unused);
    o.SetLineColor(r, g, b, static_cast<uint8_t>(alpha_));
}

void Drawing2Swf::Fill(swfObject& o, int32_t colour, bool noFill)
{
    // Tested before the alpha, so an unfilled item stays unfilled even when the colour calls are
    // skipped.
    if (noFill) {
        o.SetNoFill();
        return;
    }
    if (alpha_ < 0)
        return;
    uint8_t r = 0, g = 0, b = 0, unused = 0;
    LibMath::SplitRGB(colour, r, g, b, unused);
    o.SetFillColor(r, g, b, static_cast<uint8_t>(alpha_));
}

void Drawing2Swf::Map(float x, float y, int32_t& px, int32_t& py)
{
    px = 0, py = 0;
    zoom_.PointToLong(x, y, px, py);
}

int32_t Drawing2Swf::AddPoint(float, float, int32_t, float) { return 0; }

int32_t Drawing2Swf::AddLine(float x1, float y1, float x2, float y2, int32_t rgb, float width)
{
    if (!movie_)
        return 0;
    // Stands in when the instance has no geometry helper, so lines are clipped either way.
    cGeomLib local;
    const KeloParts* parts = PartsFor(klIndex());
    cGeomLib* geom = parts ? parts->GeomLib : nullptr;
    int16_t ok = 0;
    (geom ? *geom : local).ClipSegmentToBox(zoom_.xZoomMin, zoom_.yZoomMin, zoom_.xZoomMax, zoom_.yZoomMax, x1, y1, x2,
                                            y2, 0, ok);
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    Map(x1, y1, ax, ay);
    Map(x2, y2, bx, by);
    // Compared after rounding, so a line shorter than one movie unit can vanish here.
    if (ax == bx && ay == by)
        return 0;
    auto o = NewObject();
    o->SetOrigin(0, 0);
    o->SetLineWidth(NearestLong(width));
    o->MoveTo(ax, ay);
    // Out and back, so the path ends where it began: from (10,10) to (40,25) the steps are +30,+15
    // and -30,-15.
    o->LineTo(bx - ax, by - ay);
    o->LineTo(ax - bx, ay - by);
    LineColour(*o, rgb);
    return Finish(o);
}

int32_t Drawing2Swf::AddRect(float x1, float y1, float pWidth, float pHeight, int32_t lColor, int32_t lFillColor,
                             float PenWidth, bool bNoFill)
{
    if (!movie_)
        return 0;
    int32_t px = 0, py = 0;
    Map(x1, y1, px, py);
    const int32_t W = zoom_.SingleToLong(pWidth), H = zoom_.SingleToLong(pHeight);
    auto o = NewObject();
    o->SetOrigin(0, 0);
    o->SetLineWidth(NearestLong(PenWidth));
    LineColour(*o, lColor);
    Fill(*o, lFillColor, bNoFill);
    // The movie's y grows downwards: right, up, left and down from the
    // lower-left corner.
    o->MoveTo(px, py);
    o->LineTo(W, 0);
    o->LineTo(0, -H);
    o->LineTo(-W, 0);
    o->LineTo(0, H);
    return Finish(o);
}

int32_t Drawing2Swf::PathOf(const std::vector<float>& xV, const std::vector<float>& yV, int32_t lColor,
                            int32_t lFillColor, float PenWidth, bool bNoFill, bool closed)
{
    // The arrays count from 1 and element 0 is not read; the shorter array sets the number of
    // points.
    const int32_t n = std::min(LibGen::SafeUBoundSingle(xV), LibGen::SafeUBoundSingle(yV));
    if (n <= 0 || !movie_)
        return 0;
    auto o = NewObject();
    o->SetOrigin(0, 0);
    o->SetLineWidth(NearestLong(PenWidth));
    LineColour(*o, lColor);
    int32_t fx = 0, fy = 0;
    Map(xV[1], yV[1], fx, fy);
    o->MoveTo(fx, fy);
    int32_t px = fx, py = fy;
    for (int32_t i = 2; i <= n; ++i) {
        int32_t x = 0, y = 0;
        Map(xV[static_cast<size_t>(i)], yV[static_cast<size_t>(i)], x, y);
        // Points that map to the same unit add no step. Each offset is taken between rounded
        // positions, so rounding errors do not build up along the path.
        if (x != px || y != py)
            o->LineTo(x - px, y - py);
        px = x, py = y;
    }
    if (closed) {
        // The closing side is added only when the last point differs from the first, so input that
        // already repeats its first point gets no empty step.
        if (px != fx || py != fy)
            o->LineTo(fx - px, fy - py);
        Fill(*o, lFillColor, bNoFill);
    } else {
        o->SetNoFill();
    }
    return Finish(o);
}

int32_t Drawing2Swf::AddPolygon(const std::vector<float>& xV, const std::vector<float>& yV, int32_t lColor,
                                int32_t lFillColor, float PenWidth, bool bNoFill)
{
    return PathOf(xV, yV, lColor, lFillColor, PenWidth, bNoFill, true);
}

int32_t Drawing2Swf::AddPolyLine(const std::vector<float>& x, const std::vector<float>& y, int32_t rgb, float width)
{
    return PathOf(x, y, rgb, 0, width, true, false);
}

int32_t Drawing2Swf::AddCircle(float x, float y, float radius, int32_t colour, int32_t fill, float width, bool noFill)
{
    if (!movie_)
        return 0;
    int32_t cx = 0, cy = 0;
    Map(x, y, cx, cy);
    const int32_t r = zoom_.SingleToLong(radius);
    // The smallest circle drawn has a radius of 3 units.
    if (r <= 2)
        return 0;
    auto o = NewObject();
    o->SetCircle(cx, cy, r);
    LineColour(*o, colour);
    o->SetLineWidth(NearestLong(width));
    Fill(*o, fill, noFill);
    return Finish(o);
}

int32_t Drawing2Swf::AddEllipse(float x1, float y1, float aR, float bR, int32_t lColor, int32_t lFillColor,
                                float PenWidth, bool bNoFill)
{
    if (!movie_)
        return 0;
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    Map(x1 - aR, y1 + bR, ax, ay);
    Map(x1 + aR, y1 - bR, bx, by);
    // Both sides must exceed 4 units, in line with the circle's limit: 5 by 5 is drawn, 40 by 4 is
    // not. The subtraction is done in 64 bits because two distant int32_t values could overflow.
    if (!(std::abs(static_cast<int64_t>(bx) - ax) > 4 && std::abs(static_cast<int64_t>(by) - ay) > 4))
        return 0;
    auto o = NewObject();
    o->SetEllipse(ax, ay, bx, by);
    o->SetLineWidth(NearestLong(PenWidth));
    LineColour(*o, lColor);
    Fill(*o, lFillColor, bNoFill);
    return Finish(o);
}

int32_t Drawing2Swf::AddJPG(const std::string& sImageFile, float x1, float y1, float pWidth, float pHeight)
{
    if (!movie_)
        return 0;
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    Map(x1, y1, ax, ay);
    // World y grows upwards, so the corner at y1 + pHeight supplies the picture's top.
    Map(x1 + pWidth, y1 + pHeight, bx, by);
    auto o = NewObject();
    clsImage image;
    image.ReadImageInfo(sImageFile);
    // Leaving here discards the new object before Finish, so it is not counted.
    if (image.ImageType() != 2)
        return 0;
    // Left, top, right, bottom in movie units, then the pixel size.
    o->SetPicture(ax, by, bx, ay, image.Width(), image.Height(), sImageFile);
    return Finish(o);
}

int32_t Drawing2Swf::AddExternalLines(const std::vector<float>& x1, const std::vector<float>& y1,
                                      const std::vector<float>& x2, const std::vector<float>& y2, int32_t rgb,
                                      float width)
{
    const int32_t n = LibGen::SafeUBoundSingle(x1);
    if (n <= 0)
        return 0;
    // Cut to the shortest array, so every index below is valid in all four.
    const int32_t m = std::min({n, LibGen::SafeUBoundSingle(y1), LibGen::SafeUBoundSingle(x2), LibGen::SafeUBoundSingle(y2)});
    for (int32_t i = 1; i <= m; ++i) {
        const auto k = static_cast<size_t>(i);
        AddLine(x1[k], y1[k], x2[k], y2[k], rgb, width);
    }
    // Says that x1 held entries, not that any line was drawn; the results of AddLine are not
    // gathered.
    return 1;
}
