// The whole-drawing outputs of a control with its own interpreter: the
// drawing's items reach the SVG file, the movie and the metafile, and
// given items are redrawn, now that the walk's handle list is taken.
#include "InterpControl.h"
#include "tests/support/RunTool.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

QByteArray OutputsRead(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A control with two lines drawn through its public member.
struct OutputsControl : InterpControl {
    OutputsControl()
    {
        Line(0, 0, 10, 0);
        Line(0, 0, 0, 5);
    }
    int32_t Line(float x1, float y1, float x2, float y2)
    {
        float z1 = 0, z2 = 0;
        cKelo::Pen pen;
        return k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen);
    }
    std::string File(const char* name) const { return data.filePath(QString::fromLatin1(name)).toStdString(); }
};

} // namespace

TEST(InterpOutputs, WholeDrawingSvgHoldsItsLines)
{
    OutputsControl c;
    const std::string svg = c.File("all.svg");
    ASSERT_TRUE(c.k.PrintToSVG(svg, 10, 5));
    const QString text = QString::fromUtf8(OutputsRead(svg));
    EXPECT_EQ(text.count(QStringLiteral("<line ")), 2) << text.toStdString();
    // The two lines at their lengths (10 along x, 5 along y), whatever
    // frame the whole-drawing redraw maps them into.
    const QRegularExpression line(QStringLiteral("<line x1=\"([-0-9.]+)\" y1=\"([-0-9.]+)\" x2=\"([-0-9.]+)\" y2=\"([-0-9.]+)\""));
    std::vector<std::pair<double, double>> spans;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        spans.push_back({std::fabs(m.captured(3).toDouble() - m.captured(1).toDouble()),
                         std::fabs(m.captured(4).toDouble() - m.captured(2).toDouble())});
    }
    std::sort(spans.begin(), spans.end());
    EXPECT_EQ(spans, (std::vector<std::pair<double, double>>{{0, 5}, {10, 0}})) << text.toStdString();
    // Outside readers take it, and the lines come out drawn.
    EXPECT_TRUE(testsupport::RunTool(QStringLiteral("xmllint"), {"--noout", "--nonet", QString::fromStdString(svg)}));
    const QString png = QString::fromStdString(c.File("all.png"));
    ASSERT_TRUE(testsupport::RunTool(QStringLiteral("rsvg-convert"), {"-b", "white", "-o", png, QString::fromStdString(svg)}));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 0);
    // The whole drawing's walk leaves nothing selected.
    EXPECT_FALSE(c.Store().HasSelectStr());
}

TEST(InterpOutputs, WholeDrawingMovieHoldsItsLines)
{
    OutputsControl c;
    std::string swf = c.File("all.swf");
    int32_t rate = 20;
    bool selected = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int16_t alpha = 255;
    ASSERT_TRUE(c.k.PrintToSWF(swf, 400, 200, rate, selected, x0, y0, x1, y1, alpha));
    QByteArray out;
    ASSERT_TRUE(testsupport::RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TAV_SWF_DUMP), QString::fromStdString(swf)},
                           &out));
    const QJsonObject movie = QJsonDocument::fromJson(out).object();
    int shapes = 0, edges = 0;
    for (const QJsonValue& t : movie["tags"].toArray()) {
        const QJsonObject tag = t.toObject();
        if (tag["name"].toString() != "DefineShape3")
            continue;
        ++shapes;
        for (const QJsonValue& r : tag["Shapes"].toObject()["ShapeRecords"].toArray())
            edges += r.toObject()["name"].toString() == "StraightEdgeRecord";
    }
    EXPECT_EQ(shapes, 2) << out.toStdString();
    EXPECT_GE(edges, 2);
}

// The line records of a placeable metafile: the records after the
// placeable and the standard header are size in words (4 bytes), function
// (2 bytes); drawn lines are LineTo records or polylines.
static int OutputsMetafileLines(const QByteArray& bytes)
{
    auto word = [&bytes](int at) { return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    int lines = 0;
    for (int at = 22 + 18; at + 6 <= bytes.size();) {
        const uint32_t size = word(at) | uint32_t(word(at + 2)) << 16;
        const uint16_t function = word(at + 4);
        lines += function == 0x0213 || function == 0x0325;
        if (size < 3 || function == 0)
            break;
        at += int(size) * 2;
    }
    return lines;
}

// The selected items of a metafile are redrawn by their handles; the whole
// drawing's goes through the Redraw command, which draws in the same call.
TEST(InterpOutputs, MetafileOfTheSelectedItemsOrTheWholeDrawingHoldsTheLines)
{
    for (bool selected : {true, false}) {
        OutputsControl c;
        if (selected) {
            cKelo::LongArr all{0, 1, 2};
            ASSERT_TRUE(c.k.SelectItems(all));
        }
        const std::string wmf = c.File(selected ? "sel.wmf" : "all.wmf");
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(c.k.PrintToWMF(wmf, 400, 200, selected, x0, y0, x1, y1));
        const QByteArray bytes = OutputsRead(wmf);
        ASSERT_GE(bytes.size(), 40);
        EXPECT_GE(OutputsMetafileLines(bytes), 2) << selected << " " << bytes.toHex().toStdString();
    }
}

// Given items are redrawn: the handle list reaches the walk.
TEST(InterpOutputs, RedrawOfGivenItemsTakesTheirHandles)
{
    OutputsControl c;
    EXPECT_TRUE(c.k.RedrawItems(rt::OneBased<int32_t>{1, 2}));
    EXPECT_TRUE(c.k.RedrawItems(rt::OneBased<int32_t>{2}));
}
