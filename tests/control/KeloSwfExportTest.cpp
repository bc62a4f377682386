// The movie export on a control instance: the shape fills and texts it
// takes from the control's own settings, read back by an independent reader.
#include "PublicControl.h"

#include "control/common/cDrawing2Swf.h"
#include "control/common/cMemStream.h"
#include "control/exchange/swf/Drawing2Swf.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_store.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QJsonObject KeloSwfDump(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TAV_SWF_DUMP), file});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

TEST(KeloSwfExport, ShapeFillsAndTextsTakeTheControlsSettings)
{
    PublicControl c;
    c.Open();
    Drawing2Swf s;
    s.klIndex(c.k.klIndex());
    std::string file = c.work.filePath("n.swf").toStdString();
    int32_t bk = 0, rate = 20;
    int16_t alpha = 255;
    ASSERT_TRUE(s.OpenSWF(file, 400, 300, 0, 0, 100, 100, bk, rate, alpha));
    const std::vector<float> x{0, 10, 30, 30, 10}, y{0, 10, 10, 30, 30};
    // A picture fill whose bytes the store does not hold: nothing, and no
    // temporary file left in the work folder.
    KeloFill_t picture;
    picture.iType = BMP_f;
    picture.sPattern = "missing.bmp";
    const QStringList before = QDir(QString::fromStdString(c.Dim().sWorkDir())).entryList(QDir::Files);
    EXPECT_FALSE(s.AddKeloShape(x, y, picture, 0, 1));
    EXPECT_EQ(QDir(QString::fromStdString(c.Dim().sWorkDir())).entryList(QDir::Files), before);
    // A solid fill takes the palette colour of its fore colour.
    KeloFill_t solid;
    solid.iInForeColor = 1;
    EXPECT_TRUE(s.AddKeloShape(x, y, solid, 0, 1));
    // A text of two lines goes as outline lines, whatever the setting.
    c.Prop().SwfVectorTextOn(false);
    EXPECT_EQ(s.AddText("A\rB", "Arial", 10, 50, 5, 0, 0, false, false), 0);
    EXPECT_TRUE(s.CloseSWF());
    const QJsonObject movie = KeloSwfDump(QString::fromStdString(file));
    int shapes = 0, texts = 0;
    QString fill;
    for (const QJsonValue& t : movie["tags"].toArray()) {
        const QJsonObject tag = t.toObject();
        shapes += tag["name"].toString() == "DefineShape3";
        texts += tag["name"].toString() == "DefineText2";
        if (tag["name"].toString() == "DefineShape3" && fill.isEmpty())
            fill = QString::fromUtf8(QJsonDocument(tag["Shapes"].toObject()["FillStyles"].toObject())
                                         .toJson(QJsonDocument::Compact));
    }
    EXPECT_EQ(texts, 0);
    EXPECT_GT(shapes, 2); // the shape, then the letters' lines
    const int32_t rgb = c.Prop().GetPalColorHdc(1);
    EXPECT_TRUE(fill.contains(QStringLiteral("[%1,%2,%3,255]").arg(rgb & 255).arg((rgb >> 8) & 255).arg((rgb >> 16) & 255)))
        << fill.toStdString();
}

TEST(KeloSwfExport, AStoredBitmapFillGoesAsAJpegAndLeavesNoTemporaryFile)
{
    PublicControl c;
    c.Open();
    // A 4 x 2 bitmap kept in the control's picture store.
    QImage picture(4, 2, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 10));
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
    }
    ASSERT_TRUE(c.k.Instance()->BMPMem().PushData(prgSxd4::BitmapStreamKey("p.bmp"), rt::Variant(bmp)));
    // A view, so the shape has a size in pixels.
    float z[4] = {0, 0, 100, 75};
    ASSERT_TRUE(c.k.Shell().SetBoundsZoom(z[0], z[1], z[2], z[3]));
    ASSERT_GT(prgSxd4::DistToPixelsX(30, c.k.klIndex()), 0);
    Drawing2Swf s;
    s.klIndex(c.k.klIndex());
    std::string file = c.work.filePath("b.swf").toStdString();
    int32_t bk = 0, rate = 20;
    int16_t alpha = 255;
    ASSERT_TRUE(s.OpenSWF(file, 400, 300, 0, 0, 100, 100, bk, rate, alpha));
    KeloFill_t fill;
    fill.iType = BMP_f;
    fill.sPattern = "p.bmp";
    const std::vector<float> x{0, 10, 40, 40, 10}, y{0, 10, 10, 30, 30};
    const QStringList before = QDir(QString::fromStdString(c.Dim().sWorkDir())).entryList(QDir::Files);
    EXPECT_TRUE(s.AddKeloShape(x, y, fill, 0, 1));
    EXPECT_EQ(QDir(QString::fromStdString(c.Dim().sWorkDir())).entryList(QDir::Files), before);
    ASSERT_TRUE(s.CloseSWF());
    int jpegs = 0;
    for (const QJsonValue& t : KeloSwfDump(QString::fromStdString(file))["tags"].toArray())
        jpegs += t.toObject()["name"].toString() == "DefineBitsJPEG2";
    EXPECT_EQ(jpegs, 1);
}
