/*
 * Gives view tests a fixture whose drawing ends in vectors and counters instead of on a screen.
 * SetUp builds the instance and its links, takes pointers to the two stores and gives the second
 * store the recorder as its painter, so calls made through that painter land in rec. Zoom and
 * SetStyles set the scale and the line styles, and a test reads rec after drawing. The recorder
 * keeps adding up within one test, so a test that draws twice has to clear it or compare
 * differences.
 */
#pragma once
// A control instance with the view's links and a recording stand-in for
// what the outline painters call (primitives, pick state, writers), an
// options folder of its own and an 800 x 600 view showing (0, 0)-(100, 75)
// at 8 pixels a unit.

#include "GuiApp.h"

#include "control/common/KeloEngine.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/view/ViewLinks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// Several answers come from the public fields, so a test sets hitAt, where, drawStyle, bakRnd or
// drawMode before it draws.
struct PainterRecorder : NullPainterCalls {
    struct Seg {
        float x1, y1, x2, y2;
        int16_t colour, width, style;
    };
    std::vector<Seg> lines;   // SxdLine
    std::vector<Seg> linesEx; // SxdLineEx
    // Circles are kept as x, y, radius and colour; dxfCircles has 0 in the fourth place, and
    // dxfLines holds x1, y1, x2, y2 without the third coordinate.
    std::vector<std::array<float, 4>> circles, dxfCircles, dxfLines;
    std::vector<std::array<int32_t, 4>> pixelLines;
    int32_t dots = 0;
    int selects = 0;
    int hitAt = 0; // the pick catches the hitAt-th side tested
    int16_t mselect = 1;
    int16_t where = 0, drawStyle = 0, bakRnd = 0;
    int32_t drawMode = 13;
    int svgCircles = 0, svgFill = 0, svgPushes = 0, svgPolylines = 0, swfPushes = 0, d3 = 0;

    void SxdLine(float x1, float y1, float x2, float y2, int16_t c) override { lines.push_back({x1, y1, x2, y2, c, 0, 0}); }
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t c, int16_t w, int16_t st) override
    {
        linesEx.push_back({x1, y1, x2, y2, c, w, st});
    }
    void SxdCircle(float x, float y, float r, int16_t c) override { circles.push_back({x, y, r, float(c)}); }
    bool SxdSelectLine(float, float, float, float, int16_t) override
    {
        // Counts first, then compares: with hitAt 3 two sides miss and the third is caught, and
        // hitAt 0 never matches. After a hit mselect stays 0 until the test sets it back.
        if (++selects == hitAt) {
            mselect = 0;
            return true;
        }
        return false;
    }
    int16_t GiveSelect() override { return mselect; }
    void GetCurrentGraphClretc(int16_t& w, int16_t& selClr, int16_t& selPoi, int16_t& pax, int16_t& style,
                               int16_t& bak) override
    {
        w = where;
        selClr = 14;
        selPoi = 32001;
        pax = 1;
        style = drawStyle;
        bak = bakRnd;
    }
    int32_t DrawMode() override { return drawMode; }
    void DrawMode(int32_t m) override { drawMode = m; }
    void KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t, int16_t) override
    {
        pixelLines.push_back({x1, y1, x2, y2});
    }
    void KeloPSet(int32_t, int32_t, int16_t, int16_t) override { ++dots; }
    void DXFLine(float x1, float y1, float, float x2, float y2, float) override { dxfLines.push_back({x1, y1, x2, y2}); }
    void dxfCIRCLE(float x, float y, float, float r) override { dxfCircles.push_back({x, y, r, 0}); }
    void SvgAddCircle(const std::string&, float, float, float, int32_t fill, int32_t, int16_t) override
    {
        ++svgCircles;
        svgFill = fill;
    }
    void SvgPushPolyLineVertices(int32_t, float, float, float, float) override { ++svgPushes; }
    void SvgAddKeloPolyline(const std::string&, int32_t, int16_t) override { ++svgPolylines; }
    void SwfPushPolyLineVertices(int32_t, float, float, float, float) override { ++swfPushes; }
    void Write3Dxyz(int16_t, float, float, float, float, float, float, float, float, int16_t, int16_t, int16_t,
                    int16_t) override
    {
        ++d3;
    }
};

struct PaintView : ::testing::Test {
    QTemporaryDir program, options;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<ViewLinks> links;
    PainterRecorder rec;
    cModSxd* s = nullptr;
    cModSxd2* s2 = nullptr;

    void SetUp() override
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        links = std::make_unique<ViewLinks>(*in);
        s = &in->Store();
        s2 = &in->Store2();
        s2->Painter(&rec);
        in->Dim().sDirOpt(options.path().toStdString());
        // Zoom writes through s and s2, so both have to be set before it.
        Zoom(8);
    }
    void TearDown() override
    {
        // links was built on *in and goes first. Both go here, while rec still exists: it is
        // declared after them and would otherwise be destroyed before the store that was given its
        // address.
        links.reset();
        in.reset();
    }
    // The window (0, 0) upwards at the scale in pixels a unit.
    void Zoom(float synt)
    {
        // At 8 pixels a unit Maxx is 800 / 8 = 100 and Maxy 600 / 8 = 75. The scale has to be
        // above 0, as it divides.
        s->horind = 1;
        s->synt = synt;
        s->Xhorind = synt;
        s->Minx = 0;
        s->Miny = 0;
        s->Maxx = 800 / synt;
        s->Maxy = 600 / synt;
        s->ZoomDx = s->Maxx;
        s->ZoomDy = s->Maxy;
        s->xminv = 0;
        s->yminv = 0;
        s->xmaxv = 800;
        s->ymaxv = 600;
        s->scrwx = 800;
        s->scrwy = 600;
        s->minscrx = 0;
        s->minscry = 600;
        s2->PassMinScrView(0, 800, 0, 600, 0, 0, s->Maxx, s->Maxy);
    }
    // A line-style table of the given element rows, scale 1.
    void SetStyles(const std::vector<std::vector<float>>& rows)
    {
        LineStylesData_t d;
        d.n = static_cast<int16_t>(rows.size());
        // Styles count from 1, so the vectors get one slot more than there are rows and slot 0
        // holds no style; row i goes to i + 1.
        d.pairs.assign(rows.size() + 1, {});
        d.dashCounts.assign(rows.size() + 1, 0);
        d.totals.assign(rows.size() + 1, 0);
        d.names.assign(rows.size() + 1, "S");
        int16_t cols = 1;
        for (const auto& r : rows)
            cols = std::max<int16_t>(cols, static_cast<int16_t>(r.size()));
        d.columns = cols;
        d.dashes = LibMath::Matrix(d.n, cols);
        for (size_t i = 0; i < rows.size(); ++i) {
            d.dashCounts[i + 1] = static_cast<int16_t>(rows[i].size());
            for (size_t j = 0; j < rows[i].size(); ++j) {
                d.dashes(static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1)) = rows[i][j];
                // Lengths are added without their sign: a row of 4 and -2 has a count of 2 and a
                // total of 6.
                d.totals[i + 1] += std::fabs(rows[i][j]);
            }
        }
        s2->SetLineStylesData(d);
        s2->SetLtypeScale(1, 0);
    }
};
