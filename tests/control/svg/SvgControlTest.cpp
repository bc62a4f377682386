// PrintToSVG of a control with the real store and walk: the items reach the
// writer (the painters' circles and polylines too), and outside readers
// take the file: xmllint parses it, rsvg-convert renders it.
#include "../PublicControl.h"

#include "control/api/cKeloNav.h"
#include "control/common/cKeloProp.h"
#include "control/exchange/svg/SvgFile.h"

#include <QDir>

#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace {

bool ControlRun(const QString& program, const QStringList& args, QString* errors = nullptr)
{
    QProcess p;
    p.start(program, args);
    const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return ok;
}

std::string ControlRead(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

int16_t ControlRed(PublicControl& c) { return c.Prop().NearestPaletteIndexColor(0x0000FF); }

} // namespace

TEST(SvgControl, PrintToSvgWritesEveryItemAndOutsideReadersTakeIt)
{
    PublicControl c;
    c.Open();
    cKeloNav& nav = *c.k.Nav();
    const cKeloNav::Props none;
    EXPECT_GT(nav.Add_Point(1, 1, 0, 1, 1, 0, -1, none), 0);
    EXPECT_GT(nav.Add_Line(0, 0, 0, 8, 4, 0, 2, 1, 0, -1, none), 0);
    const cKeloNav::Floats px{2, 4, 6, 2}, py{1, 3, 1, 1}, pz{0, 0, 0, 0};
    EXPECT_GT(nav.Add_PolyLine(px, py, pz, 3, 1, 1, -1, none), 0);
    EXPECT_GT(nav.Add_Circle(5, 5, 0, 2, 4, 1, 0, -1, none), 0);
    KeloFill_t fill;
    fill.iType = 0;
    fill.iInForeColor = 5;
    const cKeloNav::Floats sx{6, 9, 9, 6}, sy{6, 6, 9, 9}, sz{0, 0, 0, 0};
    EXPECT_GT(nav.Add_Shape(sx, sy, sz, fill, none, 1, 1, 0, -1, 0), 0);
    const cKeloNav::Props link{"xlink:href=\"http://example.org/a?b=1&c=2\""};
    EXPECT_GT(nav.Add_Line(0, 9, 0, 3, 9, 0, 1, 1, 0, -1, link), 0);

    const std::string svg = c.data.filePath("out.svg").toStdString();
    ASSERT_TRUE(c.k.PrintToSVG(svg, 10, 10, false, 0, 0, 10, 10));
    const std::string text = ControlRead(svg);
    for (const char* element : {"<line x1=\"1\" y1=\"9\" x2=\"1\" y2=\"9\"", "<line x1=\"0\" y1=\"10\" x2=\"8\" y2=\"6\"",
                                "<polyline", "<circle cx=\"5\" cy=\"5\" r=\"2\"", "<polygon points=\"",
                                "<a xlink:href=\"http://example.org/a?b=1&#x0026;c=2\">", "</a>"})
        EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text;
    EXPECT_NE(text.find("fill:" + SvgFile(c.k.klIndex()).sSVGColor(c.Prop().GetPalColorHdc(5))), std::string::npos);
    // No stray new file beside it.
    EXPECT_EQ(QDir(c.data.path()).entryList({"out.svg*"}, QDir::Files).size(), 1);

    QString errors;
    EXPECT_TRUE(ControlRun("xmllint", {"--noout", "--nonet", QString::fromStdString(svg)}, &errors))
        << errors.toStdString();
    const QString png = c.data.filePath("out.png");
    EXPECT_TRUE(ControlRun("rsvg-convert", {"-o", png, QString::fromStdString(svg)}, &errors)) << errors.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
}

TEST(SvgControl, RedLineAcrossTheMiddleRendersRed)
{
    PublicControl c;
    c.Open();
    cKeloNav& nav = *c.k.Nav();
    EXPECT_GT(nav.Add_Line(0, 2.5f, 0, 10, 2.5f, 0, ControlRed(c), 5, 0, -1, cKeloNav::Props()), 0);
    const std::string svg = c.data.filePath("red.svg").toStdString();
    ASSERT_TRUE(c.k.PrintToSVG(svg, 10, 5, false, 0, 0, 10, 5));
    const QString png = c.data.filePath("red.png");
    QString errors;
    ASSERT_TRUE(ControlRun("rsvg-convert", {"-b", "white", "-o", png, QString::fromStdString(svg)}, &errors))
        << errors.toStdString();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    const auto redPixels = [&image](int y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += p.red() > 200 && p.green() < 80 && p.blue() < 80;
        }
        return n;
    };
    EXPECT_GT(redPixels(image.height() / 2), image.width() / 2);
    EXPECT_EQ(redPixels(0), 0);
}
