// PrintToSVG on a control with the real store: the file is committed and
// outside readers take it (xmllint parses it, rsvg-convert renders it); the
// painters' circles, segments and strokes and the links reach the writer of
// the output that runs.
#include "../PublicControl.h"

#include "control/api/cKeloNav.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd2.h"
#include "control/exchange/svg/SvgFile.h"
#include "tests/support/RunTool.h"

#include <QDir>

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string ControlRead(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    // A file that cannot be opened reads as empty text, so the checks on its content fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// The palette index of red, which is the low byte of a colour value.
int16_t ControlRed(PublicControl& c) { return c.Prop().NearestPaletteIndexColor(0x0000FF); }

// The writer calls that reach the SVG object, recorded.
struct ControlSvgRecorder : cSVG {
    // Refers to the test's own list, so the entries remain after the recorder is destroyed, but
    // the list must live as long as the recorder does.
    std::vector<std::string>& log;
    explicit ControlSvgRecorder(std::vector<std::string>& l) : log(l) {}
    bool AddCircle(const std::string& id, float x, float y, float r, int32_t fill, int32_t stroke, int16_t w) override
    {
        // Coordinates and radius are cut to whole numbers to keep the entry simple to compare;
        // fill, stroke and width follow.
        log.push_back("circle " + id + " " + std::to_string(int(x)) + " " + std::to_string(int(y)) + " " +
                      std::to_string(int(r)) + " " + std::to_string(fill) + " " + std::to_string(stroke) + " " +
                      std::to_string(w));
        return true;
    }
    // Only the running number is kept, which is enough to show the order of the segments.
    void PushPolyLineVertices(int32_t n, float, float, float, float) override { log.push_back("push " + std::to_string(n)); }
    bool AddKeloPolyline(const std::string& id, int32_t, int16_t) override
    {
        log.push_back("polyline " + id);
        return true;
    }
    bool AddLine(const std::string& id, float, float, float, float, int32_t, int16_t) override
    {
        log.push_back("line " + id);
        return true;
    }
};

} // namespace

TEST(SvgControl, PrintToSvgWritesAFileOutsideReadersTake)
{
    PublicControl c;
    c.Open();
    const std::string svg = c.data.filePath("out.svg").toStdString();
    ASSERT_TRUE(c.k.PrintToSVG(svg, 10, 10, false, 0, 0, 10, 10));
    const std::string text = ControlRead(svg);
    EXPECT_NE(text.find("<svg width=\"10cm\" height=\"10cm\" viewBox=\"0 0 10 10\""), std::string::npos) << text;
    EXPECT_TRUE(text.size() > 8 && text.substr(text.size() - 10) == "</svg>\r\n\r\n");
    // Committed under its name: no new file left beside it.
    EXPECT_EQ(QDir(c.data.path()).entryList({"out.svg*"}, QDir::Files).size(), 1);
    // The writer exists only while an output runs, so it must be gone once PrintToSVG has
    // returned.
    EXPECT_EQ(c.k.Nav()->oSVG, nullptr);

    QByteArray errors;
    // Parsing alone is wanted: noout suppresses the printed tree, and nonet keeps the tool from
    // fetching anything over the network.
    EXPECT_TRUE(testsupport::RunTool("xmllint", {"--noout", "--nonet", QString::fromStdString(svg)}, nullptr, &errors))
        << errors.toStdString();
    const QString png = c.data.filePath("out.png");
    EXPECT_TRUE(testsupport::RunTool("rsvg-convert", {"-o", png, QString::fromStdString(svg)}, nullptr, &errors)) << errors.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
}

TEST(SvgControl, ThePaintersAndTheLinksReachTheWriterOfTheOutput)
{
    PublicControl c;
    c.Open();
    PainterCalls& painter = c.k.Instance()->Store2().Painter();
    // The painter comes from Store2 and the links from Store, yet both must find the one writer
    // that Nav holds.
    SxdLinks& links = c.k.Instance()->Store().Links();
    // No output running: nothing to reach, nothing fails.
    EXPECT_EQ(links.oSVG(), nullptr);
    // Has width 1 while the later circle has width 2, so the log would show if this call had been
    // kept and passed on.
    painter.SvgAddCircle("k", 1, 2, 3, -1, 255, 1);
    std::vector<std::string> log;
    // Nav owns the recorder from here on, and the calls below reach it without being handed the
    // pointer.
    c.k.Nav()->oSVG = std::make_unique<ControlSvgRecorder>(log);
    EXPECT_EQ(links.oSVG(), c.k.Nav()->oSVG.get());
    painter.SvgAddCircle("k", 1, 2, 3, -1, 255, 2);
    painter.SvgPushPolyLineVertices(1, 0, 0, 1, 0);
    painter.SvgPushPolyLineVertices(2, 1, 0, 1, 1);
    painter.SvgAddKeloPolyline("p", 0, 1);
    painter.SvgAddLine("t", 0, 0, 1, 1, 0, 1);
    // The list is declared after the control and so is destroyed before it; without this reset the
    // recorder would be left with a reference to a list that is gone.
    c.k.Nav()->oSVG.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"circle k 1 2 3 -1 255 2", "push 1", "push 2", "polyline p", "line t"}));
}

TEST(SvgControl, RedLineAcrossTheMiddleRendersRed)
{
    PublicControl c;
    c.Open();
    const std::string svg = c.data.filePath("red.svg").toStdString();
    SvgFile f(c.k.klIndex());
    ASSERT_TRUE(f.OpenSVG(svg, 10, 5, 0, 0, 10, 5));
    // The view box is 10 by 5, so y = 2.5 is the middle. The colour is looked up through the
    // control's palette, by the index nearest to red.
    ASSERT_TRUE(f.AddLine("", 0, 2.5f, 10, 2.5f, c.Prop().GetPalColorHdc(ControlRed(c)), 5));
    // The file must be closed before the renderer reads it.
    ASSERT_TRUE(f.CloseSVG());
    const QString png = c.data.filePath("red.png");
    QByteArray errors;
    // A white background gives unpainted pixels a definite colour instead of leaving them
    // transparent.
    ASSERT_TRUE(testsupport::RunTool("rsvg-convert", {"-b", "white", "-o", png, QString::fromStdString(svg)}, nullptr, &errors))
        << errors.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    const auto redPixels = [&image](int y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The limits leave room for the softened edges of a rendered line. White fails them
            // because its green and blue are high.
            n += p.red() > 200 && p.green() < 80 && p.blue() < 80;
        }
        return n;
    };
    // More than half of the middle row must be red and none of the top row, so neither a missing
    // line nor a wholly red picture passes.
    EXPECT_GT(redPixels(image.height() / 2), image.width() / 2);
    EXPECT_EQ(redPixels(0), 0);
}
