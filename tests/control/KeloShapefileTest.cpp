// Shapefiles brought into the drawing: the reader over shapelib, Add_SHP's
// items, undo entry and handles, and a shapefile dropped on the control.
#include "PublicControl.h"
#include "ShapeControl.h"

#include "control/common/cHandle.h"
#include "control/store/cModSxd1.h"
#include "platform/com/Dispatch.h"
#include "platform/shapefile/ShapeReader.h"

#include <QFile>

#include <shapefil.h>

namespace {

// A shapefile of one object per entry of parts (each a list of x, y pairs;
// a point file takes one pair per object).
std::string ShapefileMake(PublicControl& c, const char* name, int type,
                          const std::vector<std::vector<std::vector<double>>>& objects)
{
    // Everything is written below the control's work folder, so the name needs to be unique within
    // one test only.
    const std::string path = c.work.path().toStdString() + "/" + name + ".shp";
    SHPHandle h = SHPCreate(path.c_str(), type);
    EXPECT_NE(h, nullptr);
    for (const auto& parts : objects) {
        // Shapelib wants one flat vertex list per object, plus the index at which each part
        // begins.
        std::vector<int> starts;
        std::vector<double> x, y;
        for (const auto& part : parts) {
            // The start is noted before the part's points are added. Parts of 2 and 3 points give
            // starts 0 and 2 in a list of five vertices.
            starts.push_back(static_cast<int>(x.size()));
            for (size_t i = 0; i + 1 < part.size(); i += 2) {
                x.push_back(part[i]);
                y.push_back(part[i + 1]);
            }
        }
        // Z and measure values are passed as null, which shapelib stores as zeros, and so is the
        // list of part types.
        SHPObject* o = SHPCreateObject(type, -1, static_cast<int>(starts.size()), starts.data(), nullptr,
                                       static_cast<int>(x.size()), x.data(), y.data(), nullptr, nullptr);
        // Index -1 appends the object as a new record. Shapelib does not take ownership, so the
        // object is destroyed right after.
        SHPWriteObject(h, -1, o);
        SHPDestroyObject(o);
    }
    // Closing writes the final headers of the .shp and .shx files; the path must not be read
    // before this.
    SHPClose(h);
    return path;
}

int32_t ShapefileUndoDepth(PublicControl& c)
{
    // The variable goes in as the request and comes back as the answer. The tests use the
    // difference between two calls, not the absolute value.
    int16_t op = 4;
    std::string entry;
    c.k.Instance()->Store1().UndoBuffer(op, entry);
    return op;
}

std::vector<int32_t> ShapefileHandles(const rt::Variant& v)
{
    // Slot 0 is copied along, which is why the expected lists in the tests begin with 0.
    std::vector<int32_t> out;
    for (const rt::Variant& item : v.arrayItems())
        out.push_back(item.toLong());
    return out;
}

// A closed ring whose fifth point repeats the first. It runs clockwise, the direction the
// shapefile format uses for outer rings.
const std::vector<double> kShapefileSquare = {0, 0, 0, 1, 1, 1, 1, 0, 0, 0};

} // namespace

TEST(KeloShapefile, TheReaderGivesTheKindAndTheCountedRunsAtTheInsertionPoint)
{
    PublicControl c;
    const std::string points = ShapefileMake(c, "p", SHPT_POINT, {{{1, 2}}, {{3, 4}}});
    const std::string lines = ShapefileMake(c, "l", SHPT_ARC, {{{0, 0, 2, 0}, {5, 5, 6, 6, 7, 5}}});
    std::vector<float> S;
    int16_t kind = 0;
    ASSERT_TRUE(shapefile::Read(points, 10, 20, S, kind));
    EXPECT_EQ(kind, shapefile::Point_k);
    // A count comes first and the pairs follow, each moved by (10, 20): (1, 2) becomes (11, 22)
    // and (3, 4) becomes (13, 24). The two point objects share one run.
    EXPECT_EQ(S, (std::vector<float>{2, 11, 22, 13, 24}));
    ASSERT_TRUE(shapefile::Read(lines, 0, 1, S, kind));
    EXPECT_EQ(kind, shapefile::Arc_k);
    // Each part is a run with its own count: 2 and two pairs, then 3 and three pairs, with y
    // raised by 1. The 0 at the end stands where the next count would be and closes the list.
    EXPECT_EQ(S, (std::vector<float>{2, 0, 1, 2, 1, 3, 5, 6, 6, 7, 7, 6, 0}));
    EXPECT_FALSE(shapefile::Read(c.work.path().toStdString() + "/none.shp", 0, 0, S, kind));

    // Through the object factory by its class identifier.
    shapefile::Register();
    // The class must be registered first, as the factory finds it by its identifier.
    std::unique_ptr<com::Object> reader;
    ASSERT_TRUE(com::Create(shapefile::kReaderClsid, reader).Ok());
    // Path and insertion point go in; the last three arguments take the list, the kind and the
    // success flag.
    std::vector<rt::Variant> args{rt::Variant(QString::fromStdString(points)), rt::Variant(0.0f), rt::Variant(0.0f),
                                  rt::Variant(), rt::Variant(int16_t(0)), rt::Variant(false)};
    rt::Variant none;
    ASSERT_TRUE(reader->Invoke(shapefile::kReadDispId, args, none).Ok());
    // The same list as from the direct call: one count and two pairs.
    EXPECT_EQ(args[3].arrayItems().size(), 5u);
    EXPECT_EQ(args[4].toInt(), 1);
    EXPECT_TRUE(args[5].toBool());
}

TEST(KeloShapefile, WithoutItsIndexNothingIsMade)
{
    PublicControl c;
    c.Open();
    std::string path = ShapefileMake(c, "noindex", SHPT_POLYGON, {{kShapefileSquare}});
    // Cutting the three letters of the extension and adding shx gives the index file that shapelib
    // wrote beside the shapes.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path.substr(0, path.size() - 3) + "shx")));
    // The current handle is the yardstick: an import that makes no item must not use up a handle.
    const int32_t h0 = c.k.Instance()->Handles().Handle();
    float x = 0, y = 0, z = 0;
    cKelo::Pen pen;
    rt::Variant handles;
    EXPECT_FALSE(c.k.Add_SHP(path, x, y, z, rt::Variant(), KeloFill_t{}, pen, handles));
    EXPECT_EQ(c.k.Instance()->Handles().Handle(), h0);

    // Files named in capitals, as older tools write them: the index beside
    // the file is found whatever the case of its extension.
    const std::string lower = ShapefileMake(c, "caps", SHPT_POLYGON, {{kShapefileSquare}});
    const std::string base = c.work.path().toStdString() + "/CAPS.";
    for (const char* ext : {"shp", "shx"}) {
        // Both files have to be renamed, since the index is looked for under the same base name.
        const QString from = QString::fromStdString(lower.substr(0, lower.size() - 3) + ext);
        ASSERT_TRUE(QFile::rename(from, QString::fromStdString(base) + QString::fromLatin1(ext).toUpper()));
    }
    std::string caps = base + "SHP";
    EXPECT_TRUE(c.k.Add_SHP(caps, x, y, z, rt::Variant(), KeloFill_t{}, pen, handles));
    // One ring makes one item, so exactly one handle is used. The refused import before it left no
    // gap.
    EXPECT_EQ(c.k.Instance()->Handles().Handle(), h0 + 1);
}

TEST(KeloShapefile, APolygonFileOfThreePartsIsThreeFilledShapesInOneUndoEntry)
{
    PublicControl c;
    c.Open();
    // The third ring runs counter-clockwise, the direction the format uses for holes. It still has
    // to become a filled shape of its own.
    const std::vector<double> second = {5, 5, 5, 6, 6, 6, 5, 5}, third = {10, 0, 12, 0, 11, 2, 10, 0};
    const std::string path = ShapefileMake(c, "three", SHPT_POLYGON, {{kShapefileSquare, second, third}});
    const int32_t h0 = c.k.Instance()->Handles().Handle();
    const int32_t depth = ShapefileUndoDepth(c);
    // The order is path, insertion point, properties, seven fill fields, four pen values and the
    // handle list. A pen value of -1 asks for the current setting.
    std::vector<rt::Variant> args{rt::Variant(QString::fromStdString(path)),
                                  rt::Variant(100.0f),
                                  rt::Variant(200.0f),
                                  rt::Variant(0.0f),
                                  rt::Variant(),
                                  rt::Variant(int16_t(Pattern_f)),
                                  rt::Variant(int32_t(3)),
                                  rt::Variant(int16_t(2)),
                                  rt::Variant(int16_t(5)),
                                  rt::Variant(QString()),
                                  rt::Variant(int32_t(0)),
                                  rt::Variant(int32_t(0)),
                                  rt::Variant(int16_t(-1)),
                                  rt::Variant(int16_t(-1)),
                                  rt::Variant(int16_t(-1)),
                                  rt::Variant(int16_t(-1)),
                                  rt::Variant()};
    rt::Variant r;
    ASSERT_TRUE(c.k.Dispatch().InvokeByName("Add_SHP", com::MemberKind::Method, args, r).Ok());
    EXPECT_TRUE(r.toBool());
    // One handle per part, in file order, after the filler slot.
    EXPECT_EQ(ShapefileHandles(args[16]), (std::vector<int32_t>{0, h0 + 1, h0 + 2, h0 + 3}));
    // Three shapes but one entry more, so a single undo takes the whole import back.
    EXPECT_EQ(ShapefileUndoDepth(c), depth + 1);
    // The pen arguments come back resolved: the current pen.
    EXPECT_EQ(args[12].toInt(), c.Prop().ColorPenIndex());
    EXPECT_EQ(args[13].toInt(), c.Prop().WidthPen());
    EXPECT_EQ(args[15].toInt(), c.Prop().LayerPen());
    // The import must leave undo recording and drawing output switched on, or later edits would be
    // lost from the undo list or not be shown.
    EXPECT_FALSE(c.Dim().UndoPause);
    EXPECT_TRUE(c.Dim().WriteTohDC);
}

TEST(KeloShapefile, APointFileMakesPointItemsWithTheStyleAsPointStyle)
{
    PublicControl c;
    c.Open();
    const std::string path = ShapefileMake(c, "pts", SHPT_POINT, {{{1, 2}}, {{3, 4}}, {{5, 6}}});
    const int32_t h0 = c.k.Instance()->Handles().Handle();
    std::string file = path;
    float x = 0, y = 0, z = 0;
    cKelo::Pen pen;
    // An explicit style must pass through unchanged, as the check after the import confirms.
    pen.iStyle = 3;
    rt::Variant handles;
    EXPECT_TRUE(c.k.Add_SHP(file, x, y, z, rt::Variant(), KeloFill_t{}, pen, handles));
    // Unlike the parts of a polygon file, here each point object gives its own item.
    EXPECT_EQ(ShapefileHandles(handles), (std::vector<int32_t>{0, h0 + 1, h0 + 2, h0 + 3}));
    EXPECT_EQ(pen.iStyle, 3);
    // A style of -1 becomes the current point style.
    c.Prop().PointStyle(2);
    // Point style and line style get different values, so the 2 expected below can have come from
    // the point style alone.
    c.Prop().LineStyle(1);
    cKelo::Pen current;
    EXPECT_TRUE(c.k.Add_SHP(file, x, y, z, rt::Variant(), KeloFill_t{}, current, handles));
    EXPECT_EQ(current.iStyle, 2);
}

TEST(KeloShapefile, ADroppedFileComesInThroughTheImportOfItsKind)
{
    PublicControl c;
    c.Open();
    const std::string shp = ShapefileMake(c, "drop", SHPT_POLYGON, {{kShapefileSquare}});
    const QString unknown = c.work.path() + "/notes.abc";
    // The file has to exist, so that the kind is the reason nothing comes in and not a missing
    // file.
    QFile(unknown).open(QIODevice::WriteOnly);
    const int32_t h0 = c.k.Instance()->Handles().Handle();
    // What the shell's drop routine calls for each file, with its kind, at
    // the drop point.
    rt::OneBased<int32_t> handles;
    // Neither call may fail loudly, touch the handle list or use up a handle: "ABC" is no kind the
    // import knows, and "PCX" comes with an empty file.
    c.k.PublicCalls().ImportDropped("ABC", unknown.toStdString(), 20, 20, handles);
    c.k.PublicCalls().ImportDropped("PCX", unknown.toStdString(), 20, 20, handles);
    EXPECT_TRUE(handles.empty());
    EXPECT_EQ(c.k.Instance()->Handles().Handle(), h0);
    c.k.PublicCalls().ImportDropped("SHP", shp, 20, 20, handles);
    // Handles given to the drop routine count from 1, without the filler entry that Add_SHP's list
    // shows.
    EXPECT_EQ(handles, (rt::OneBased<int32_t>{h0 + 1}));
    EXPECT_FALSE(c.k.Shell().HoldNewUserItemsOn); // NewUserItems may follow
}

TEST(KeloShapefile, DroppedFilesTakeTheCurrentFillAndTheLastImportGivesTheHandles)
{
    ShapeControl c;
    const std::string shp = ShapefileMake(c, "filled", SHPT_POLYGON, {{kShapefileSquare}});
    // The shapes of a dropped shapefile take the fill of new shapes.
    c.Prop().SetFillType(Pattern_f, 2, 5, 3, "", 0, 0);
    const int32_t h0 = c.k.Instance()->Handles().Handle();
    rt::OneBased<int32_t> handles;
    c.k.PublicCalls().ImportDropped("SHP", shp, 20, 20, handles);
    EXPECT_EQ(handles, (rt::OneBased<int32_t>{h0 + 1}));
    const ShapeRecord s = c.Last();
    // The four checks follow the order type, fore colour, back colour, hatch. SetFillType takes
    // the hatch last, whereas Add_SHP's arguments have it before the colours.
    EXPECT_EQ(s.fill.iType, Pattern_f);
    EXPECT_EQ(s.fill.iInForeColor, 2);
    EXPECT_EQ(s.fill.iInBackColor, 5);
    EXPECT_EQ(s.fill.lHatchIndex, 3);
    // Each import that makes items replaces the handles an earlier file left;
    // one that makes nothing leaves them.
    c.k.PublicCalls().ImportDropped("SHP", shp, 30, 30, handles);
    // One entry and not two: the list is replaced, not extended.
    EXPECT_EQ(handles, (rt::OneBased<int32_t>{h0 + 2}));
    // The missing file makes nothing, so the handle of the import before it is still there.
    c.k.PublicCalls().ImportDropped("SHP", c.File(QStringLiteral("none.shp")), 30, 30, handles);
    EXPECT_EQ(handles, (rt::OneBased<int32_t>{h0 + 2}));
    // A text file comes in as one text item.
    const std::string txt = c.Write(QStringLiteral("notes.txt"), "first\r\nsecond\r\n");
    c.k.PublicCalls().ImportDropped("TXT", txt, 1, 2, handles);
    // Two lines of text, but one handle, and it is the newest in the drawing.
    EXPECT_EQ(handles, (rt::OneBased<int32_t>{c.k.LastHandle()}));
    EXPECT_GT(c.k.LastHandle(), h0 + 2);
}
