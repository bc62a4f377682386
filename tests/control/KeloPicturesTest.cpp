// Pictures and metafiles as shapes: the box, the fill, the conversions and
// bundles, animated GIF frames, a picture dropped on the control; the RTF
// picture; the clipboard's paste; PCX pictures and videos; the JPEG and
// screen bitmap outputs.
#include "KeloShellAccess.h"
#include "ShapeControl.h"

#include "control/common/cImageX.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo_events.h"
#include "control/shell/cKelo_host.h"
#include "platform/com/Dispatch.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>


namespace {

// The file a picture shape keeps (its base name) and its six placement reals.
std::string PicturesFileOf(PublicControl& c, const ShapeRecord& s, std::vector<float>& reals)
{
    // On failure the name comes back empty and reals is left as it was, so a vector reused between
    // calls still holds the values of the previous shape.
    std::string rest;
    float extents[6] = {};
    if (!prgSxd4::ReadShapeExtents(s.fill.sPattern, rest, extents, c.k.klIndex()))
        return {};
    reals.assign(extents, extents + 6);
    return rest;
}

// A GIF of n frames 1 x 1 at (0, 0) with a palette of white and black.
QByteArray PicturesGif(int frames)
{
    // fromHex skips characters that are not hex digits, so the blanks in the literals merely group
    // the bytes.
    QByteArray g = QByteArray("GIF89a") + QByteArray::fromHex("010001008000 00 FFFFFF 000000").replace(' ', "");
    // The same blocks are appended for each frame while the header and the closing mark are
    // written once. The frames are therefore identical, and a test can count them but not tell
    // them apart.
    for (int i = 0; i < frames; ++i) {
        g += QByteArray::fromHex("21F90400050000 00");
        g += QByteArray::fromHex("2C0000000001000100 00");
        g += QByteArray::fromHex("0202440100");
    }
    return g + ";";
}

// The "~qn" files a folder holds.
int PicturesScratchFiles(const QString& folder)
{
    // A folder that does not exist lists nothing and counts as 0, the same as an empty one.
    return static_cast<int>(QDir(folder).entryList({QStringLiteral("~qn*")}, QDir::Files).size());
}

// The image converter as the tests see it: PCX files decoded as a bitmap of
// a set size (any other file refused), bitmaps copied as "JPEG" files; what
// it was given recorded.
struct PicturesImageX : cImageX {
    // Static because the control makes its own converter through the factory and a test never
    // holds that object; the record has to outlive it. PicturesImageXPlugged empties it for the
    // next test.
    static inline std::vector<std::string> bitmaps; // the bitmap files it was handed
    static inline QSize seen;                       // the size of the last bitmap it converted
    bool PCX2BMP(const std::string& sPCXFile, const std::string& sBMPFile) override
    {
        // Recorded before the input is looked at, so a refused file also leaves its bitmap name
        // behind and a test can check that nothing stays on disk under it.
        bitmaps.push_back(sBMPFile);
        // The first byte alone decides: a file that starts with 0x0A passes, whatever follows it.
        // An unreadable file is refused by the same condition.
        QFile in(QString::fromStdString(sPCXFile));
        if (!in.open(QIODevice::ReadOnly) || in.read(1) != QByteArray("\x0A", 1))
            return false;
        // The size does not depend on the PCX, so a test can predict the extents of the shape: 40
        // x 20 pixels.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image.save(QString::fromStdString(sBMPFile), "BMP");
    }
    bool BMP2JPG(const std::string& sBMPFile, const std::string& sJPGFile) override
    {
        bitmaps.push_back(sBMPFile);
        const QImage image(QString::fromStdString(sBMPFile));
        // Set before the null check, so a bitmap that fails to load leaves an empty size here
        // instead of that of an earlier conversion.
        seen = image.size();
        return !image.isNull() && image.save(QString::fromStdString(sJPGFile), "JPG");
    }
};

// Plugs the fake converter in for the length of a scope. It starts with empty records, and its
// destructor leaves no converter at all instead of the one set before, so two of these must not be
// nested. Copying is deleted because the end of a copy would unplug the converter while the first
// object still counts on it.
struct PicturesImageXPlugged {
    PicturesImageXPlugged()
    {
        PicturesImageX::bitmaps.clear();
        PicturesImageX::seen = QSize();
        cImageX::Make() = [] { return std::make_unique<PicturesImageX>(); };
    }
    ~PicturesImageXPlugged() { cImageX::Make() = nullptr; }
    PicturesImageXPlugged(const PicturesImageXPlugged&) = delete;
    PicturesImageXPlugged& operator=(const PicturesImageXPlugged&) = delete;
};

struct PicturesEvents : KeloEvents {
    std::vector<std::vector<int32_t>> newItems;
    // The handles arrive by reference and are stored as a copy, so the log stays valid after the
    // event returns.
    void NewUserItems(std::vector<int32_t>& h) override { newItems.push_back(h); }
};

} // namespace

// Runs a PNG and a metafile through the same checks by way of a table, then the refusals. The two
// differ in the kept name, which has a "~" in front for the picture, and in the kept bytes: the
// metafile is stored unchanged, while the picture is converted to a metafile whose box is one
// larger each way, so 6 x 4 gives 7 x 5.
TEST(KeloPictures, PictureAndMetafileShapesFillTheOrderedBox)
{
    ShapeControl c;
    const std::string png = c.Png(QStringLiteral("pic.png"), 6, 4);
    // Filler after the first four bytes is enough here, since the test compares the stored bytes
    // and never draws them.
    const QByteArray wmfBytes = QByteArray::fromHex("D7CDC69A") + QByteArray(30, 'm');
    const std::string wmf = c.Write(QStringLiteral("plan.wmf"), wmfBytes);
    struct Row {
        bool metafile;
        std::string file;
        std::string kept;
    };
    for (const Row& row : {Row{false, png, "~pic"}, Row{true, wmf, "plan"}}) {
        // Goes in as -1 and comes back as the layer that was used, here the current pen layer.
        int16_t layer = -1;
        // The list counts from 1, so the one file is element 1.
        const rt::OneBased<std::string> files{row.file};
        // The box is given from (10, 10) to (0, 0), the wrong way round on purpose. It must come
        // out ordered, as the points (0, 10), (10, 10), (10, 0), (0, 0).
        const int32_t h = row.metafile ? c.k.Add_WMF(files, 10, 10, 0, 0, 4, {}, layer, 7)
                                       : c.k.Add_Picture(files, 10, 10, 0, 0, 4, {}, layer, 7);
        ASSERT_NE(h, 0) << row.kept;
        EXPECT_EQ(layer, c.Prop().LayerPen());
        const ShapeRecord s = c.Last();
        const uint8_t kind = row.metafile ? ImageWMF_f : ImageBMP_f;
        EXPECT_EQ(s.fill.iType, kind);
        EXPECT_EQ(s.type, kind);
        EXPECT_EQ(s.fill.lHatchIndex, 7);
        EXPECT_EQ(s.fill.zOrder, 4);
        ASSERT_EQ(s.n, 4);
        // Element 0 of the coordinate arrays is no point, hence the + 1. In this order x[1] is the
        // left edge, x[2] the right, y[1] the larger y and y[3] the smaller; the later tests read
        // position and size from these elements.
        EXPECT_EQ(std::vector<float>(s.x.begin() + 1, s.x.end()), (std::vector<float>{0, 10, 10, 0}));
        EXPECT_EQ(std::vector<float>(s.y.begin() + 1, s.y.end()), (std::vector<float>{10, 10, 0, 0}));
        std::vector<float> reals;
        EXPECT_EQ(PicturesFileOf(c, s, reals), row.kept);
        EXPECT_EQ(reals, (std::vector<float>{1, 0, 0, 1, 0, 0}));
        const QByteArray kept = c.Kept(row.kept, row.metafile);
        if (row.metafile)
            EXPECT_EQ(kept, wmfBytes);
        else
            EXPECT_EQ(ShapeWmfBox(kept), std::make_pair(7, 5));
        // The conversion works on a copy; the caller's own file must survive it.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(row.file)));
        EXPECT_EQ(c.TmpEntries(), -1);
    }

    // A box of no width: no picture, but a metafile all the same.
    int16_t layer = -1;
    // Comparing the last handle shows that a refused call adds no shape, which the returned 0
    // alone would not prove.
    const int32_t before = c.k.LastHandle();
    EXPECT_EQ(c.k.Add_Picture({png}, 5, 0, 5, 10, 0, {}, layer), 0);
    EXPECT_EQ(c.k.LastHandle(), before);
    EXPECT_NE(c.k.Add_WMF({wmf}, 5, 0, 5, 10, 0, {}, layer), 0);
    // A missing file among two: nothing.
    const int32_t after = c.k.LastHandle();
    // One missing file refuses the whole list; the good one is not placed alone. A bundle that
    // fails later, with all its files present, is treated differently: there the first picture is
    // kept.
    EXPECT_EQ(c.k.Add_Picture({png, c.File(QStringLiteral("none.png"))}, 0, 0, 1, 1, 0, {}, layer), 0);
    EXPECT_EQ(c.k.Add_WMF({wmf, c.File(QStringLiteral("none.wmf"))}, 0, 0, 1, 1, 0, {}, layer), 0);
    EXPECT_EQ(c.k.LastHandle(), after);
}

// Several files, or several frames of one file, become one shape whose kept file is a bundle. The
// name of the bundle is made of the file names joined by "_", which is also why very long names
// can make it impossible.
TEST(KeloPictures, SeveralFilesAreOneBundleThatDoesNotStay)
{
    ShapeControl c;
    const QByteArray wmfBytes = QByteArray::fromHex("D7CDC69A") + QByteArray(30, 'm');
    const std::string one = c.Write(QStringLiteral("one.wmf"), wmfBytes),
                      two = c.Write(QStringLiteral("two.wmf"), wmfBytes);
    int16_t layer = -1;
    ASSERT_NE(c.k.Add_WMF({one, two}, 0, 0, 10, 10, 0, {}, layer), 0);
    std::vector<float> reals;
    EXPECT_EQ(PicturesFileOf(c, c.Last(), reals), "one_two");
    EXPECT_EQ(ShapeBundle(c.Kept("one_two", true)).size(), 2u);
    EXPECT_EQ(c.TmpEntries(), -1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(one)));

    // An animated GIF: its three frames converted into one bundle.
    const std::string gif = c.Write(QStringLiteral("anim.gif"), PicturesGif(3));
    // One file is passed, yet the result is a bundle of three, because the frames of the GIF are
    // converted one by one. Each 1 x 1 frame has a box of 2 x 2.
    ASSERT_NE(c.k.Add_Picture({gif}, 0, 0, 10, 10, 0, {}, layer), 0);
    const std::string bundle = PicturesFileOf(c, c.Last(), reals);
    const std::vector<QByteArray> frames = ShapeBundle(c.Kept(bundle, false));
    ASSERT_EQ(frames.size(), 3u) << bundle;
    for (const QByteArray& frame : frames)
        EXPECT_EQ(ShapeWmfBox(frame), std::make_pair(2, 2));
    EXPECT_EQ(c.TmpEntries(), -1);

    // A bundle that cannot be made (its name too long for the folder):
    // the first picture alone.
    const QString a = QString(150, QLatin1Char('a')), b = QString(150, QLatin1Char('b'));
    const std::string first = c.Png(a + ".png", 3, 3), second = c.Png(b + ".png", 2, 2);
    ASSERT_NE(c.k.Add_Picture({first, second}, 0, 0, 10, 10, 0, {}, layer), 0);
    EXPECT_EQ(PicturesFileOf(c, c.Last(), reals), "~" + a.toStdString());
    // A box of 4 x 4 belongs to the first picture of 3 x 3; the second, of 2 x 2, would give 3 x
    // 3.
    EXPECT_EQ(ShapeWmfBox(c.Kept("~" + a.toStdString(), false)), std::make_pair(4, 4));
    EXPECT_EQ(c.TmpEntries(), -1);
}

// Pictures of one file name from two folders, whose converted copies would
// take one name, each keep their own frame in the bundle, as pictures of
// different names do.
TEST(KeloPictures, PicturesOfOneConvertedNameKeepTheirOwnFrames)
{
    ShapeControl c;
    ASSERT_TRUE(QDir(c.data.path()).mkpath(QStringLiteral("x")));
    ASSERT_TRUE(QDir(c.data.path()).mkpath(QStringLiteral("y")));
    int16_t layer = -1;
    std::vector<float> reals;
    // Adds the two pictures as one shape and returns the frames of the bundle kept for it, in
    // order.
    const auto frames = [&](const std::string& first, const std::string& second) {
        EXPECT_NE(c.k.Add_Picture({first, second}, 0, 0, 10, 10, 0, {}, layer), 0);
        return ShapeBundle(c.Kept(PicturesFileOf(c, c.Last(), reals), false));
    };
    // The reference result, from two names that cannot collide. The sizes differ so that a frame
    // that was overwritten by the other, or swapped with it, shows up in the comparison.
    const std::vector<QByteArray> apart = frames(c.Png(QStringLiteral("one.png"), 3, 3),
                                                 c.Png(QStringLiteral("two.png"), 2, 2));
    ASSERT_EQ(apart.size(), 2u);
    // If the two frames were equal, the comparisons below would pass even with one frame lost.
    ASSERT_NE(apart[0], apart[1]);
    const struct {
        QString first, second;
    } rows[] = {{QStringLiteral("x/pic.png"), QStringLiteral("y/pic.png")},
                {QStringLiteral("x/two.png"), QStringLiteral("two.png")}};
    // The same sizes are written in the same order for each row, so the bundle must equal the
    // reference byte for byte. The second row pairs a file in a subfolder with one in the data
    // folder itself.
    for (const auto& row : rows) {
        EXPECT_EQ(frames(c.Png(row.first, 3, 3), c.Png(row.second, 2, 2)), apart) << row.first.toStdString();
        EXPECT_EQ(c.TmpEntries(), -1);
    }
    // The same two as the pictures of a shape's fill.
    KeloFill_t fill;
    fill.iType = BMP_f;
    // The fill takes its pictures as one string with the paths separated by a comma. Both files
    // are still there from the first row above, at 3 x 3 and 2 x 2, so the reference applies here
    // too.
    fill.sPattern = c.File(QStringLiteral("x/pic.png")) + "," + c.File(QStringLiteral("y/pic.png"));
    cKelo::Floats x{0, 10, 10, 0}, y{0, 0, 10, 10}, z{0, 0, 0, 0};
    cKelo::Pen pen;
    ASSERT_NE(c.k.Add_Shape(x, y, z, {}, fill, pen), 0);
    // The pattern of an ordinary fill is the kept name itself; there are no placement reals to
    // split off as for a picture shape.
    EXPECT_EQ(ShapeBundle(c.Kept(c.Last().fill.sPattern, false)), apart);
    EXPECT_EQ(c.TmpEntries(), -1);
}

// Sends a drag-enter and a drop to the control as Qt would, and checks that the new picture has
// its corner of smallest x and y at the drop point and that the event reports its handle.
TEST(KeloPictures, APictureDroppedOnTheControlIsPlacedAtTheDropPoint)
{
    ShapeControl c;
    PicturesEvents log;
    c.k.Shell().Raise.SetListener(&log);
    c.k.OLEDropMode(1); // drops accepted, by hand
    // A view of 400 x 300 pixels over (0, 0)-(100, 75).
    c.k.Nav()->ScaleWidth(400);
    c.k.Nav()->ScaleHeight(300);
    cModSxd& view = c.k.Instance()->Store();
    view.horind = 1;
    view.ResetScreen();
    float vx1 = 0, vy1 = 0, vx2 = 100, vy2 = 75;
    view.ZoomRange(vx1, vy1, vx2, vy2);
    const std::string png = c.Png(QStringLiteral("drop.png"), 20, 10);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(png))});
    const int32_t before = c.k.LastHandle();
    QDragEnterEvent enter(QPoint(50, 60), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&c.k, &enter);
    QDropEvent drop(QPointF(50, 60), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&c.k, &drop);
    // The log is declared after the control and so is destroyed first; the listener must be gone
    // by then. It is taken off before the assertions, because a failed ASSERT leaves the test at
    // once.
    c.k.Shell().Raise.SetListener(nullptr);
    ASSERT_EQ(c.k.LastHandle(), before + 1);
    const ShapeRecord s = c.Last();
    EXPECT_EQ(s.type, ImageBMP_f);
    float xs = 0, ys = 0;
    // The expected point comes from the control's own conversion, so the test does not depend on
    // which way the y axis runs.
    ASSERT_TRUE(c.k.LongToSingle(50, 60, xs, ys));
    EXPECT_FLOAT_EQ(s.x[1], xs);
    EXPECT_FLOAT_EQ(s.y[3], ys);
    // The handle array counts from 1, so element 0 is an unused 0 and the one new handle follows
    // it.
    EXPECT_EQ(log.newItems, (std::vector<std::vector<int32_t>>{{0, before + 1}}));
}

// Writes the same drawing in both forms: the last argument false gives the bare picture group, to
// be set into another document, and the default gives a whole RTF document around it. An empty
// file name is refused.
TEST(KeloPictures, TheDrawingAsAnRtfPicture)
{
    ShapeControl c;
    c.WideDrawing();
    EXPECT_FALSE(c.k.PrintToRTF(std::string(), 200, 100));
    const std::string bare = c.File(QStringLiteral("bare.rtf")), whole = c.File(QStringLiteral("whole.rtf"));
    ASSERT_TRUE(c.k.PrintToRTF(bare, 200, 100, false, 0, 0, 0, 0, 1.0f, false));
    // A height of 0 is accepted as long as the width is given.
    ASSERT_TRUE(c.k.PrintToRTF(whole, 200, 0));
    QFile fb(QString::fromStdString(bare)), fw(QString::fromStdString(whole));
    ASSERT_TRUE(fb.open(QIODevice::ReadOnly));
    ASSERT_TRUE(fw.open(QIODevice::ReadOnly));
    const QByteArray b = fb.readAll(), w = fw.readAll();
    EXPECT_TRUE(b.startsWith("{\\pict\\wmetafile8")) << b.left(40).toStdString();
    EXPECT_TRUE(b.endsWith("}"));
    EXPECT_TRUE(w.startsWith("{\\rtf")) << w.left(40).toStdString();
    EXPECT_TRUE(w.contains("{\\pict\\wmetafile8"));
    EXPECT_EQ(PicturesScratchFiles(c.work.path()), 0);
}

TEST(KeloPictures, PasteTakesTheClipboardsBitmapOrMetafile)
{
    ShapeControl c;
    // One drawing unit is 10 mm on paper, so the bitmap of 100 x 50 mm below must come out 10 x 5
    // units large.
    c.Prop().PrintUnit_MM(10);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Whatever an earlier test or program left there would otherwise be pasted instead of nothing.
    clipboard->clear();
    float x = 1, y = 2;
    int16_t layer = -1;
    EXPECT_EQ(c.k.PasteFromClipboard(x, y, 0, 0, 0, {}, layer), 0);

    // A bitmap of 100 x 50 mm at the screen's resolution.
    const double perMM = 1440.0 / 25.4 / KeloShellAccess::Host(c.k).TwipsPerPixelX();
    // An inch has 1440 twips and 25.4 mm, so dividing by the twips of a pixel gives pixels per mm.
    // At 15 twips a pixel that is about 3.78, and 100 mm become 378 pixels. Rounding to whole
    // pixels is why the sizes below are compared with a tolerance.
    QImage image(static_cast<int>(std::lround(100 * perMM)), static_cast<int>(std::lround(50 * perMM)),
                 QImage::Format_RGB32);
    image.fill(Qt::green);
    clipboard->setImage(image);
    // With 0, 0 as the second corner the size is taken from the bitmap, and the first corner gives
    // the left edge and the smaller y.
    ASSERT_NE(c.k.PasteFromClipboard(x, y, 0, 0, 0, {}, layer), 0);
    ShapeRecord s = c.Last();
    EXPECT_EQ(s.type, ImageBMP_f);
    EXPECT_NEAR(s.x[2] - s.x[1], 10, 0.02);
    EXPECT_NEAR(s.y[1] - s.y[3], 5, 0.02);
    EXPECT_FLOAT_EQ(s.x[1], 1);
    EXPECT_FLOAT_EQ(s.y[3], 2);
    // The Command property's paste at a point: the same item.
    ASSERT_NE(c.k.Shell().PasteAtPoint(1, 2), 0);
    const ShapeRecord again = c.Last();
    EXPECT_EQ(again.type, ImageBMP_f);
    EXPECT_EQ(again.x, s.x);
    EXPECT_EQ(again.y, s.y);
    // Through the shell's call, with the box given.
    ASSERT_NE(c.k.PublicCalls().PasteFromClipboard(0, 0, 4, 3, 0, -1, 8), 0);
    s = c.Last();
    // A box that is given wins over the bitmap's own size, so the edges lie at 4 and 3 and not at
    // 10 and 5.
    EXPECT_FLOAT_EQ(s.x[2], 4);
    EXPECT_FLOAT_EQ(s.y[1], 3);

    // A metafile on the clipboard becomes a metafile item.
    c.WideDrawing();
    // This replaces the image on the clipboard, so the paste that follows must find the metafile
    // and give the other shape type.
    ASSERT_TRUE(c.k.PublicCalls().CopyToClipboard(200, 100, false, 0, 0, 0, 0, 1.0f));
    ASSERT_NE(c.k.PasteFromClipboard(x, y, 5, 5, 0, {}, layer), 0);
    EXPECT_EQ(c.Last().type, ImageWMF_f);
    EXPECT_EQ(PicturesScratchFiles(c.work.path()), 0);
    EXPECT_EQ(c.TmpEntries(), -1);
    // The clipboard is shared by the whole process, so it is not left filled for the tests that
    // follow.
    clipboard->clear();
}

TEST(KeloPictures, PcxPicturesAndVideos)
{
    ShapeControl c;
    int16_t layer = -1;
    float x = 3, y = 4;
    {
        // The inner block ends the life of the fake converter, so the code after it runs with none
        // plugged in.
        PicturesImageXPlugged plugged;
        const std::string notPcx = c.Write(QStringLiteral("not.pcx"), "plain text");
        EXPECT_EQ(c.k.Add_PCX(notPcx, x, y, 0, {}, layer), 0);
        ASSERT_EQ(PicturesImageX::bitmaps.size(), 1u);
        // The scratch bitmap must be gone after a refused conversion as well as after a good one.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(PicturesImageX::bitmaps[0])));
        EXPECT_EQ(c.k.Add_PCX(c.File(QStringLiteral("none.pcx")), x, y, 0, {}, layer), 0);
        EXPECT_EQ(PicturesImageX::bitmaps.size(), 1u); // a missing file is not read

        const std::string pcx = c.Write(QStringLiteral("real.pcx"), QByteArray("\x0A\x05\x01\x08", 4));
        c.Prop().PrintUnit_MM(1);
        ASSERT_NE(c.k.Add_PCX(pcx, x, y, 0, {}, layer), 0);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(PicturesImageX::bitmaps.back())));
        const ShapeRecord s = c.Last();
        EXPECT_EQ(s.type, ImageBMP_f);
        float w = 0, h = 0;
        // The same 40 x 20 bitmap the fake converter makes, saved here so that GetPictureSize
        // yields the expected size in drawing units without the test assuming a screen resolution.
        QImage bitmap(40, 20, QImage::Format_RGB32);
        bitmap.fill(Qt::blue);
        const std::string sized = c.File(QStringLiteral("sized.bmp"));
        ASSERT_TRUE(bitmap.save(QString::fromStdString(sized), "BMP"));
        ASSERT_TRUE(c.k.GetPictureSize(sized, w, h));
        EXPECT_FLOAT_EQ(s.x[1], 3);
        EXPECT_FLOAT_EQ(s.y[3], 4);
        EXPECT_NEAR(s.x[2] - s.x[1], w, 1e-3);
        EXPECT_NEAR(s.y[1] - s.y[3], h, 1e-3);
        // A PCX dropped on the control comes in the same way.
        rt::OneBased<int32_t> dropped;
        c.k.PublicCalls().ImportDropped("PCX", pcx, 3, 4, dropped);
        EXPECT_EQ(dropped, (rt::OneBased<int32_t>{c.k.LastHandle()}));
    }
    // Without a converter no PCX comes in.
    const std::string pcx = c.Write(QStringLiteral("again.pcx"), QByteArray("\x0A\x05\x01\x08", 4));
    // The fake would have accepted these bytes, so the 0 comes from the missing converter and not
    // from the file.
    EXPECT_EQ(c.k.Add_PCX(pcx, x, y, 0, {}, layer), 0);

    // A video: the one file as a picture, map mode 8.
    const QByteArray avi = QByteArray("RIFF") + QByteArray(24, 'v');
    const std::string file = c.Write(QStringLiteral("clip.avi"), avi);
    // The 2 is the z order. No map mode is passed; the 8 checked below is what the call sets by
    // itself.
    ASSERT_NE(c.k.Add_AVI(file, 0, 0, 10, 10, 2, {}, layer), 0);
    const ShapeRecord s = c.Last();
    EXPECT_EQ(s.fill.lHatchIndex, 8);
    EXPECT_EQ(s.fill.zOrder, 2);
    std::vector<float> reals;
    EXPECT_EQ(PicturesFileOf(c, s, reals), "~clip");
    // The name gets the "~" of a picture, but the bytes are kept as they are, without the
    // conversion a PNG goes through.
    EXPECT_EQ(c.Kept("~clip", false), avi);
    EXPECT_EQ(c.k.Add_AVI(c.File(QStringLiteral("none.avi")), 0, 0, 10, 10, 0, {}, layer), 0);
}

// The JPEG is made in two steps, a scratch bitmap and then its conversion, which lets the fake see
// the rendered size. The checks cover a good output, a size that cannot be completed and a failing
// conversion; the cursor flag must be down again after success and after failure.
TEST(KeloPictures, JpegOfAnAspectCompletedSize)
{
    ShapeControl c;
    PicturesImageXPlugged plugged;
    c.WideDrawing();
    const std::string jpg = c.File(QStringLiteral("out.jpg"));
    ASSERT_TRUE(c.k.PrintToJPG(jpg, 800, 0));
    // The height of 0 is completed from the 2 to 1 drawing to 400, and the bitmap is one pixel
    // larger each way than the size asked for.
    EXPECT_EQ(PicturesImageX::seen, QSize(801, 401));
    EXPECT_FALSE(c.Dim().NoCursorOn);
    EXPECT_FALSE(QImage(QString::fromStdString(jpg)).isNull());
    ASSERT_EQ(PicturesImageX::bitmaps.size(), 1u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PicturesImageX::bitmaps[0])));
    EXPECT_EQ(PicturesScratchFiles(c.work.path()), 0);

    // Both sizes 0: nothing rendered or written; an old file stays.
    const std::string none = c.File(QStringLiteral("none.jpg"));
    EXPECT_FALSE(c.k.PrintToJPG(none, 0, 0));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(none)));
    // The count still being 1 shows that the call stopped before the converter was reached.
    EXPECT_EQ(PicturesImageX::bitmaps.size(), 1u);
    EXPECT_FALSE(c.k.PrintToJPG(std::string(), 100, 100));
    // A conversion that fails keeps the old file.
    cImageX::Make() = nullptr;
    QFile before(QString::fromStdString(jpg));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    // The size is valid, so the call gets past the size check and fails for want of a converter;
    // the earlier JPEG must keep its exact bytes.
    EXPECT_FALSE(c.k.PrintToJPG(jpg, 100, 50));
    QFile after(QString::fromStdString(jpg));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_FALSE(c.Dim().NoCursorOn);
}

// Compares the written bitmap with the control's back buffer pixel by pixel. Both are converted to
// one format first, because two QImages of different formats are never equal.
TEST(KeloPictures, ScreenBitmapOfTheInnerSize)
{
    ShapeControl c;
    const std::string bmp = c.File(QStringLiteral("screen.bmp"));
    // An existing file under the target name must be replaced; if it stayed, these three bytes
    // would not load as an image.
    c.Write(QStringLiteral("screen.bmp"), "old");
    float z = 0;
    cKelo::Pen pen;
    float x1 = -1000, y1 = -1000, x2 = 1000, y2 = 1000;
    // A long diagonal gives the drawing some content, so that the comparison does not rest on an
    // empty one.
    c.k.Add_Line(x1, y1, z, x2, y2, z, {}, pen);
    ASSERT_TRUE(c.k.PrintScreenToBMP(bmp));
    const QImage image(QString::fromStdString(bmp));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), KeloShellAccess::Host(c.k).ScaleWidthPixels());
    EXPECT_EQ(image.height(), KeloShellAccess::Host(c.k).ScaleHeightPixels());
    // What the control shows: its back buffer as it stands.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
              KeloShellAccess::Host(c.k).BackPicture(image.width(), image.height()).convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(c.k.PrintScreenToBMP(std::string()));
}

// Calls the methods by name with variants, which checks argument conversion, defaults for what is
// left out and the write-back of arguments passed by reference.
TEST(KeloPictures, PictureMembersThroughTheDispatchTable)
{
    ShapeControl c;
    const std::string png = c.Png(QStringLiteral("d.png"), 2, 2);
    // The array counts from 1 on the other side, so an empty element takes place 0 and the file
    // stands at 1.
    std::vector<rt::Variant> files{rt::Variant(QString()), rt::Variant(QString::fromStdString(png))};
    std::vector<rt::Variant> args{rt::Variant::Array(8, files), rt::Variant(0.0f), rt::Variant(0.0f),
                                  rt::Variant(5.0f),            rt::Variant(5.0f), rt::Variant(int32_t(0)),
                                  rt::Variant(),                rt::Variant(int16_t(-1))};
    rt::Variant r;
    ASSERT_TRUE(c.k.Dispatch().InvokeByName("Add_Picture", com::MemberKind::Method, args, r).Ok());
    EXPECT_EQ(r.toLong(), c.k.LastHandle());
    // The layer went in as -1 and is written back into the caller's own argument list.
    EXPECT_EQ(args[7].toInt(), c.Prop().LayerPen());
    // The hatch index was left out of the arguments, and 8 is its default.
    EXPECT_EQ(c.Last().fill.lHatchIndex, 8);
    std::vector<rt::Variant> rtf{rt::Variant(QString()), rt::Variant(int32_t(10)), rt::Variant(int32_t(10))};
    // Ok tells that the call was carried out, not that it succeeded: the empty file name is
    // refused through the returned value, checked next.
    ASSERT_TRUE(c.k.Dispatch().InvokeByName("PrintToRTF", com::MemberKind::Method, rtf, r).Ok());
    EXPECT_FALSE(r.toBool());
}
