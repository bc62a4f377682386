// "Fill": the fill-type dialog's kinds and the values each gives (the
// pattern texts built by the real control from the shipped pattern files),
// and the selection rebuilt as filled shapes on the real control, as one
// undo step.
#include "editor/EditorResources.h"
#include "editor/FrmFillType.h"
#include "platform/forms/ComboBox.h"
#include "platform/gdi/Gdi.h"
#include "tests/editor/RuzaduFixture.h"
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

namespace ruzadutest {
namespace {

using ruzadu::FrmFillType;
namespace KeloCalls = ruzadu::KeloCalls;

// The tests run either on the real control, through Real() and the drawing helpers, or on the
// recording object, whose items and refusals they set up themselves. Both ways go through the same
// ChangeSelectionFill.
class RuzaduFillTest : public RuzaduTest {
protected:
    ruzadu::SX_kentrikh& Real()
    {
        // The real window is started last, after the hand-over and the job database.
        HandOver("2");
        JobDatabase();
        return StartReal();
    }
    // The trailing slash is needed because file names are appended to this text directly.
    QString OptDir() const { return Editor() + QLatin1Char('/'); }
    // The dialog answered with the text in its list box.
    std::unique_ptr<FrmFillType> Answer(KeloCalls::Target& k, const QString& text)
    {
        // The dialog is never shown: it is loaded, its text is set and the OK handler is called as
        // a method. The control and the folder are set first, as the handler needs them for the
        // kinds that build a pattern or name a file. The caller gets the dialog itself so that it
        // can read the Fill_ fields.
        auto d = std::make_unique<FrmFillType>();
        d->m_Kelo = &k;
        d->m_OptDir = OptDir();
        d->Load();
        d->CMB_FillType->SetText(text);
        d->CMD_Ok_Click();
        return d;
    }
    cKelo& Control() { return *window->cKelo1; }
    int32_t Ellipse(float xc, float yc, float a, float b, int16_t colour, int16_t width, int16_t style, int16_t layer)
    {
        float z = 0;
        cKelo::Pen pen{colour, width, style, layer};
        return Control().Add_Ellipse(xc, yc, z, a, b, rt::Variant(), pen);
    }
    int32_t Polyline(std::vector<float> x, std::vector<float> y)
    {
        // z takes its length from x before the leading elements go in, so that all three arrays
        // end up equally long. The control's arrays count from 1 and element 0 is a filler: {0,
        // 10, 10, 0} is passed as {0, 0, 10, 10, 0}.
        std::vector<float> z(x.size(), 0);
        x.insert(x.begin(), 0);
        y.insert(y.begin(), 0);
        z.insert(z.begin(), 0);
        auto fx = cKelo::Floats::FromPadded(x), fy = cKelo::Floats::FromPadded(y), fz = cKelo::Floats::FromPadded(z);
        cKelo::Pen pen;
        return Control().Add_PolyLine(fx, fy, fz, rt::Variant(), pen);
    }
    void Select(std::vector<int32_t> h)
    {
        // Handle lists carry the same unused element 0, so {line, a} is passed as {0, line, a};
        // without it the first handle would be taken for the filler.
        h.insert(h.begin(), 0);
        ASSERT_TRUE(KeloCalls::SelectItems(*window->Kelo, h));
    }
    // Fill chosen in the dialog when it opens.
    static void Choose(const QString& kind)
    {
        // The answer must be registered before ChangeSelectionFill, which opens the dialog and
        // waits for it. The text is captured by value because the function runs after Choose has
        // returned.
        forms::Script::OnModal([kind](QWidget* form) {
            auto* d = dynamic_cast<FrmFillType*>(form);
            ASSERT_NE(d, nullptr);
            d->CMB_FillType->SetText(kind);
            d->CMD_Ok->click();
        });
    }
};

TEST_F(RuzaduFillTest, TheDialogListsTheTenKindsSolidFirst)
{
    FrmFillType d;
    d.Load();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Fill Type"));
    EXPECT_EQ(d.Label1->Caption(), QStringLiteral("Select Fill Type:"));
    const QStringList expected{QStringLiteral("Solid"),    QStringLiteral("Api Patterns"),
                               QStringLiteral("Pattern"),  QStringLiteral("PatACAD"),
                               QStringLiteral("Vector"),   QStringLiteral("ExVector"),
                               QStringLiteral("BMP file"), QStringLiteral("Animation BMP file"),
                               QStringLiteral("WMF file"), QStringLiteral("No Fill")};
    QStringList listed;
    for (int i = 0; i < d.CMB_FillType->ListCount(); ++i) listed << d.CMB_FillType->List(i);
    // The whole lists are compared, so the order counts as well as the names.
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(d.CMB_FillType->Text(), QStringLiteral("Solid"));
    d.CMD_CANCEL_Click();
    // Cancel leaves fOk at 0, while OK sets it to -1.
    EXPECT_EQ(d.fOk, 0);
}

TEST_F(RuzaduFillTest, EachKindGivesItsFillRecord)
{
    auto& w = Real();
    KeloCalls::Target& k = *w.Kelo;
    const QString dir = OptDir();
    // The expected pattern texts come from the same control with fixed arguments, so the test
    // checks which arguments the dialog passes on, not the wording of a stored pattern.
    const QString acad = KeloCalls::CreateACADHatchPattern(k, dir + QStringLiteral("AcadPatterns.pat"),
                                                           QStringLiteral("HEXAGON"), 0, 10);
    const QString vector = KeloCalls::CreateVectorHatchPattern(k, {0, 0, 1, 3}, {0, 0, 1, 1}, {0, 1, 3, 1},
                                                               {0, 1, 1, 5});
    const QString exVector = KeloCalls::CreateExVectorHatchPattern(k, dir + QStringLiteral("KeloPatterns.klp"),
                                                                   QStringLiteral("concrete"), 0, 0, 0, 5);
    // The shipped pattern files give patterns.
    EXPECT_FALSE(acad.isEmpty());
    // An empty expected text would also match a dialog whose pattern failed, so the texts must be
    // known to be filled before they are compared.
    EXPECT_FALSE(vector.isEmpty());
    EXPECT_FALSE(exVector.isEmpty());
    // The pattern consists of eight characters given by their codes. They are not printable, so
    // the string is built from the numbers with its length stated.
    const char16_t chars[] = {1, 2, 15, 1, 2, 15, 1, 2};
    const QString characters(reinterpret_cast<const QChar*>(chars), 8);
    struct Case {
        const char* kind;
        int type, hatch, fore, back;
        QString pattern;
        int flags;
    };
    // "Api Patterns" and "Pattern" share type 1: the first is told by its hatch index, the second
    // by index 0 and its characters. The kinds that name a file, and "No Fill", leave both colours
    // at 0. The animation has the type of a single bitmap and differs by its flag and by three
    // names joined with commas.
    const Case cases[] = {
        {"Solid", 0, 0, 5, 0, QString(), 0},
        {"Api Patterns", 1, 3, 5, 2, QString(), 0},
        {"Pattern", 1, 0, 5, 2, characters, 0},
        {"PatACAD", 6, 0, 5, 2, acad, 8192},
        {"Vector", 3, 0, 5, 2, vector, 8192},
        {"ExVector", 7, 0, 5, 2, exVector, 8192},
        {"BMP file", 4, 0, 0, 0, dir + QStringLiteral("Wood.bmp"), 0},
        {"Animation BMP file", 4, 0, 0, 0,
         dir + QStringLiteral("Clouds1.bmp,") + dir + QStringLiteral("Clouds2.bmp,") + dir +
             QStringLiteral("Clouds3.bmp"),
         4096},
        {"WMF file", 5, 0, 0, 0, dir + QStringLiteral("Door.wmf"), 0},
        {"No Fill", 2, 0, 0, 0, QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind gets a new dialog, so no value of the case before can stay in its fields.
        const auto d = Answer(k, QString::fromLatin1(c.kind));
        EXPECT_EQ(d->fOk, -1);
        EXPECT_EQ(d->Fill_iType, c.type);
        EXPECT_EQ(d->Fill_lHatchIndex, c.hatch);
        EXPECT_EQ(d->Fill_iInForeColor, c.fore);
        EXPECT_EQ(d->Fill_iInBackColor, c.back);
        EXPECT_EQ(d->Fill_sPattern, c.pattern);
        EXPECT_EQ(d->Fill_zOrder, 0);
        EXPECT_EQ(d->Fill_lFlags, c.flags);
    }
    // A text that is none of the kinds answers like Cancel.
    const auto d = Answer(k, QStringLiteral("solid"));
    EXPECT_EQ(d->fOk, 0);
    EXPECT_EQ(d->Fill_iType, 0);
    EXPECT_EQ(d->Fill_iInForeColor, 0);
    EXPECT_TRUE(d->Fill_sPattern.isEmpty());
}

TEST_F(RuzaduFillTest, TheShippedPicturesAreReadable)
{
    auto& w = Real();
    (void)w;
    for (const char* name : {"Wood.bmp", "Clouds1.bmp", "Clouds2.bmp", "Clouds3.bmp"}) {
        const QImage image(EditorFile(QString::fromLatin1(name)));
        // An image that cannot be read has the size 0 x 0, so this comparison covers a missing or
        // damaged file too.
        EXPECT_EQ(image.size(), QSize(64, 64)) << name;
    }
    // Two equal pictures in the sequence would show no movement.
    EXPECT_NE(QImage(EditorFile(QStringLiteral("Clouds1.bmp"))), QImage(EditorFile(QStringLiteral("Clouds2.bmp"))));
    // The door: a placeable metafile of 1000 x 1000 units that plays.
    QFile door(EditorFile(QStringLiteral("Door.wmf")));
    ASSERT_TRUE(door.open(QIODevice::ReadOnly));
    const QByteArray bytes = door.readAll();
    // 22 bytes of placeable header and 18 of the standard metafile header come before the first
    // record, so a longer file holds at least something to play.
    ASSERT_GT(bytes.size(), 22 + 18);
    // This is the key of a placeable metafile, 0x9AC6CDD7, stored low byte first.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("d7cdc69a"));
    // SetMetaFileBitsEx expects the data to begin with the standard header, so the placeable one
    // in front is cut off.
    const QByteArray records = bytes.mid(22);
    const gdi::HMETAFILE mf = gdi::SetMetaFileBitsEx(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(records.data()), size_t(records.size())));
    ASSERT_NE(mf, 0);
    const gdi::HDC dc = gdi::CreateImageDC(100, 100);
    EXPECT_TRUE(gdi::PlayMetaFile(dc, mf));
    // The metafile and the device context are separate objects, and each is released by its own
    // call.
    gdi::DeleteMetaFile(mf);
    gdi::DeleteDC(dc);
}

TEST_F(RuzaduFillTest, OnlyTheEllipseOfALineATextAndAnEllipseIsReplaced)
{
    auto& w = StartCleared("2");
    rec.selectedCount = 3;
    // Each item is set up by its type, its coordinates and its pen; the types 2, 8 and 5 are the
    // line, the text and the ellipse. The items count from 1.
    rec.items[1] = {2, {0, 0, 0, 10, 10, 0}, {}, {1, 1, 0, 0}};
    rec.items[2] = {8, {20, 20, 0}, {}, {1, 1, 0, 0}};
    // The ellipse's box (40, 25)-(60, 35): centre (50, 30), radii 10 and 5.
    rec.items[3] = {5, {40, 25, 0, 60, 35, 0}, {}, {3, 2, 1, 203}};
    Choose(QStringLiteral("Api Patterns"));
    EXPECT_TRUE(w.ChangeSelectionFill());
    ASSERT_EQ(rec.shapes.size(), 1u);
    ASSERT_EQ(rec.shapeVertices, std::vector<size_t>{72});
    for (const auto& [x, y] : rec.shapes[0]) {
        // Dividing the distances from the centre by the radii turns the ellipse into the unit
        // circle, where the squares of every outline point add up to 1.
        const double u = (x - 50) / 10, v = (y - 30) / 5;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-4);
    }
    // The dialog's fill, the ellipse's colour, width, style and layer, straight segments.
    EXPECT_EQ(rec.shapeArgs[0], "1 3 5 2  0 0 3 2 1 203 0");
    // The 2 is the length of the handle array with its filler, so one item is deleted. The line
    // and the text stay although they were selected.
    EXPECT_EQ(rec.Starting("DeleteItems"), std::vector<std::string>{"DeleteItems [2]"});
    // ContinueUndo True joins the new shapes and the deletion into one undo step, and False closes
    // it.
    EXPECT_EQ(rec.Starting("ContinueUndo"), (std::vector<std::string>{"ContinueUndo True", "ContinueUndo False"}));
}

TEST_F(RuzaduFillTest, PolylinesBecomeFilledShapesOnTheRealControl)
{
    auto& w = Real();
    KeloCalls::Target& k = *w.Kelo;
    KeloCalls::ItemPen pen;
    const int32_t line = KeloCalls::Add_Line(k, 0, 20, 0, 10, 30, 0, pen);
    const int32_t a = Polyline({0, 10, 10, 0}, {0, 0, 10, 10});
    const int32_t b = Polyline({20, 30, 25}, {0, 0, 8});
    ASSERT_GT(line, 0);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // The line is selected with the polylines to show that an item which cannot be filled
    // survives.
    Select({line, a, b});
    Choose(QStringLiteral("Solid"));
    ASSERT_TRUE(w.ChangeSelectionFill());
    const std::vector<int32_t> after = AllHandles();
    // The line and one shape for each polyline remain. The line keeps its handle and comes first;
    // the shapes follow in the order of their polylines.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], line);
    const std::vector<std::vector<std::pair<float, float>>> corners{{{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                                                   {{20, 0}, {30, 0}, {25, 8}}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        int32_t type = 0;
        std::vector<float> data;
        ASSERT_TRUE(KeloCalls::GetProperties(k, after[1 + i], type, data));
        // Type 7 is the shape, the kind of item that takes a fill.
        EXPECT_EQ(type, 7);
        // Every corner of the polyline is a vertex of its shape.
        for (const auto& [x, y] : corners[i]) {
            bool found = false;
            // The data are triples of x, y and z, hence the step of 3. A corner is looked for
            // anywhere among the vertices, as the test fixes neither their number nor their order.
            // Exact comparison works because the corners are small whole numbers, which a float
            // holds exactly.
            for (size_t v = 0; v + 1 < data.size(); v += 3) found = found || (data[v] == x && data[v + 1] == y);
            EXPECT_TRUE(found) << x << " " << y;
        }
    }
    std::vector<rt::Variant> none;
    rt::Variant continued;
    // The property is read back from the control itself. If it were still True, later changes
    // would be joined to the step of the fill.
    ASSERT_TRUE(Control().Dispatch().InvokeByName("ContinueUndo", com::MemberKind::Get, none, continued).Ok());
    EXPECT_FALSE(continued.toBool());
}

// The fill is one step both ways: Undo gives back the old items, Redo the
// filled shapes without them, as often as the user goes back and forth.
TEST_F(RuzaduFillTest, UndoAndRedoOfAFillTakeTheWholeStep)
{
    auto& w = Real();
    KeloCalls::Target& k = *w.Kelo;
    // Each item by handle with its kind and its data.
    const auto drawing = [&] {
        // The handles are part of the comparison, so Undo has to bring the old items back under
        // their old handles, and Redo the shapes under theirs.
        std::vector<std::tuple<int32_t, int32_t, std::vector<float>>> items;
        for (int32_t h : AllHandles()) {
            int32_t type = 0;
            std::vector<float> data;
            KeloCalls::GetProperties(k, h, type, data);
            items.emplace_back(h, type, data);
        }
        return items;
    };
    struct Case {
        const char* what;
        bool ellipse;
    };
    for (const Case& c : {Case{"two polylines", false}, Case{"two polylines and an ellipse", true}}) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> old{Polyline({0, 10, 10, 0}, {0, 0, 10, 10}), Polyline({20, 30, 25}, {0, 0, 8})};
        if (c.ellipse) old.push_back(Ellipse(50, 30, 10, 5, 3, 2, 1, 0));
        // The state is taken after the items are drawn and before the fill, as this is what a
        // single Undo must restore.
        const auto before = drawing();
        Select(old);
        Choose(QStringLiteral("Solid"));
        ASSERT_TRUE(w.ChangeSelectionFill());
        const auto filled = drawing();
        // As many items as before means one shape for each old item, and none of the old ones left
        // beside them.
        ASSERT_EQ(filled.size(), old.size());
        // The second round shows that undoing and redoing once does not use up or alter the
        // recorded step.
        for (int cycle = 1; cycle <= 2; ++cycle) {
            SCOPED_TRACE(cycle);
            w.Entry("Menu_Undo")->trigger();
            EXPECT_EQ(drawing(), before);
            w.Entry("Menu_Redo")->trigger();
            EXPECT_EQ(drawing(), filled);
            // Nothing is left to redo at this point, so another Redo must leave the drawing as it
            // is.
            w.Entry("Menu_Redo")->trigger();
            EXPECT_EQ(drawing(), filled);
        }
        // The next case compares the whole drawing, so everything is deleted first, with the list
        // starting at its filler again.
        std::vector<int32_t> all{0};
        for (int32_t h : AllHandles()) all.push_back(h);
        KeloCalls::DeleteItems(k, all);
    }
}

// An ellipse turned or moved after it was drawn keeps its outline when it
// is filled: its box alone, the box of the turned outline, made a turned
// ellipse a circle.
TEST_F(RuzaduFillTest, ATurnedEllipseIsFilledWithItsOwnOutline)
{
    auto& w = Real();
    KeloCalls::Target& k = *w.Kelo;
    struct Case {
        float angle, px, py;               // the turn and its pivot
    };
    // The cases turn the ellipse about its own centre, about the origin and about a point beside
    // it, so that the centre moves as well. With angle 0 the turn is skipped and the plain ellipse
    // is checked.
    for (const Case& c : {Case{45, 50, 30}, Case{30, 0, 0}, Case{90, 10, -20}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.angle);
        const int32_t e = Ellipse(50, 30, 10, 5, 3, 2, 1, 0);
        ASSERT_GT(e, 0);
        std::vector<int32_t> turned{0, e};
        if (c.angle != 0) {
            ASSERT_TRUE(KeloCalls::RotateItems(k, turned, c.px, c.py, c.angle, false));
        }
        Select({e});
        Choose(QStringLiteral("Solid"));
        ASSERT_TRUE(w.ChangeSelectionFill());
        const std::vector<int32_t> after = AllHandles();
        ASSERT_EQ(after.size(), 1u);
        int32_t type = 0;
        std::vector<float> data;
        ASSERT_TRUE(KeloCalls::GetProperties(k, after[0], type, data));
        EXPECT_EQ(type, 7);
        // An ellipse becomes at least 72 vertices of three coordinates each.
        ASSERT_GE(data.size(), 72u * 3);
        // Every vertex lies on the ellipse turned as the item was.
        const double r = c.angle * 3.14159265358979 / 180, cs = std::cos(r), sn = std::sin(r);
        // The centre (50, 30) is turned about the pivot like every other point. For 90 degrees
        // about (10, -20) the offset (40, 50) becomes (-50, 40), so the centre lands on (-40, 20).
        const double cx = c.px + (50 - c.px) * cs - (30 - c.py) * sn;
        const double cy = c.py + (50 - c.px) * sn + (30 - c.py) * cs;
        for (size_t v = 0; v + 2 < data.size(); v += 3) {
            const double dx = data[v] - cx, dy = data[v + 1] - cy;
            // The offset is turned back by the same angle into the ellipse's own axes before it is
            // divided by the radii 10 and 5. Only there does the simple equation of the ellipse
            // hold.
            const double u = (dx * cs + dy * sn) / 10, t = (-dx * sn + dy * cs) / 5;
            EXPECT_NEAR(u * u + t * t, 1.0, 1e-3) << data[v] << " " << data[v + 1];
        }
        // The loop expects exactly one item after each fill, so the shape is removed before the
        // next ellipse is drawn.
        std::vector<int32_t> all{0, after[0]};
        KeloCalls::DeleteItems(k, all);
    }
}

TEST_F(RuzaduFillTest, ContinueUndoEndsOnEveryWayOutAndNothingSelectedOpensNothing)
{
    auto& w = StartCleared("2");
    // Nothing selected: no dialog, False.
    rec.selectedCount = 0;
    // The log is emptied so that a modal prompt found below can only come from this call.
    forms::Script::ClearLog();
    EXPECT_FALSE(w.ChangeSelectionFill());
    EXPECT_TRUE(Prompts(forms::Prompt::Modal).empty());
    EXPECT_TRUE(rec.Starting("Add_Shape").empty());
    // Two polylines; the control refuses (throws in) the first shape.
    rec.selectedCount = 2;
    // Type 3 is the polyline, and its data are four corners as triples of x, y and z.
    rec.items[1].type = 3;
    rec.items[1].data = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    rec.items[2].type = 3;
    rec.items[2].data = {5, 5, 0, 6, 5, 0, 6, 6, 0, 5, 6, 0};
    // This many calls of Add_Shape fail from the first one on, so the first polyline is refused
    // and the second accepted.
    rec.addShapeThrows = 1;
    Choose(QStringLiteral("Solid"));
    // One accepted shape is enough for True. Only the polyline that got its shape is deleted; the
    // refused one must stay, or its outline would be lost.
    EXPECT_TRUE(w.ChangeSelectionFill());
    EXPECT_EQ(rec.Starting("ContinueUndo"), (std::vector<std::string>{"ContinueUndo True", "ContinueUndo False"}));
    EXPECT_EQ(rec.Starting("DeleteItems"), std::vector<std::string>{"DeleteItems [2]"});
    // "solid" typed: nothing at all.
    rec.Clear();
    Choose(QStringLiteral("solid"));
    // The selection is still there after Clear, so the False comes from the unknown text and not
    // from an empty selection.
    EXPECT_FALSE(w.ChangeSelectionFill());
    EXPECT_TRUE(rec.Starting("Add_Shape").empty());
    EXPECT_TRUE(rec.Starting("DeleteItems").empty());
    // Every shape refused: nothing deleted, ContinueUndo still ended.
    rec.Clear();
    rec.addShapeThrows = 2;
    // The counter goes back to 0 so that the limit of 2 applies to the two shapes of this fill.
    rec.addShapeCalls = 0;
    Choose(QStringLiteral("Solid"));
    EXPECT_FALSE(w.ChangeSelectionFill());
    EXPECT_TRUE(rec.Starting("DeleteItems").empty());
    // No True is expected here: with every shape refused the joined step is not begun, yet False
    // is still set on the way out.
    EXPECT_EQ(rec.Starting("ContinueUndo"), std::vector<std::string>{"ContinueUndo False"});
}

} // namespace
} // namespace ruzadutest
