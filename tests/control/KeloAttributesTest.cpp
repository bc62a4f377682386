// The attribute and text change members on a control with the real store
// and walk; the change commands are recorded, and where a test needs their
// effect it runs the walk's change job as the command would.
#include "PublicQueries.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/public/KeloProp.h"
#include "control/public/KeloPublic.h"
#include "platform/com/Dispatch.h"

#include <algorithm>
#include <limits>

namespace {

// The value in the direct-change mailbox while the command runs.
double HandedValue(QueryControl& t, int16_t command, const std::function<void()>& call)
{
    double handed = -99;
    t.q.onCommand = [&](int16_t c) {
        rt::Variant v;
        if (c == command && t.In().Direct().Get_DirectChange(v))
            handed = v.toDouble();
    };
    call();
    t.q.onCommand = nullptr;
    return handed;
}

// Runs the walk's text change (91) or font change (119) on the selection,
// as the commands do with the value handed to them.
void RunTextChangeJobs(QueryControl& t, int16_t command)
{
    rt::Variant v;
    if (!t.In().Direct().Get_DirectChange(v))
        return;
    cModSxd& s = t.In().Store();
    if (command == 91) {
        s.ChangeText[0] = 1;
        s.SelText = v.toText().toStdString();
    } else if (command == 119) {
        s.fChangeFont = 1;
        s.LastFont = v.toInt();
    } else {
        return;
    }
    s.ShowObjects(0);
}

int32_t TextShape(QueryControl& t, const std::string& text, float width, float height, int32_t weight)
{
    KeloFill_t fill;
    fill.iType = Text_f;
    fill.sPattern = t.In().Store2().CreateTextPatternString(text, "Arial", 161, weight, 0, 0, 0);
    return t.Nav().Add_Shape({0, width, width, 0, 0}, {0, 0, height, height, 0}, {0, 0, 0, 0, 0}, fill, t.none, 1,
                             1, 0, 0, 1);
}

} // namespace

TEST(KeloAttributes, ChangedValuesAreResolvedAndBounded)
{
    struct Case {
        const char* member;
        std::function<bool(cKelo&, cKelo::LongArr&)> call;
        int16_t command;
        double handed;
    };
    const Case cases[] = {
        {"colour -1", [](cKelo& k, cKelo::LongArr& h) { return k.ChangeColor(h, -1); }, 96, 7},
        {"colour 300", [](cKelo& k, cKelo::LongArr& h) { return k.ChangeColor(h, 300); }, 96, 0},
        {"width 0", [](cKelo& k, cKelo::LongArr& h) { return k.ChangeWidth(h, 0); }, 97, 1},
        {"line style -1", [](cKelo& k, cKelo::LongArr& h) { return k.ChangeLineStyle(h, -1); }, 98, 4},
        {"point style 256", [](cKelo& k, cKelo::LongArr& h) { return k.ChangePointStyle(h, 256); }, 99, 0},
        {"layer -1", [](cKelo& k, cKelo::LongArr& h) { return k.ChangeLayer(h, -1); }, 95, 5},
        {"elevation", [](cKelo& k, cKelo::LongArr& h) { return k.ChangeElevation3D(h, 2.5f); }, 100, 2.5},
        {"height", [](cKelo& k, cKelo::LongArr& h) { return k.ChangeHeight3D(h, -1.5f); }, 101, -1.5},
    };
    QueryControl t;
    t.c.Prop().ColorPenIndex(7);
    t.c.Prop().LineStyle(4);
    t.c.Prop().LayerPen(5);
    const int32_t line = t.Line(0, 0, 1, 1);
    for (const Case& c : cases) {
        cKelo::LongArr h{0, line};
        bool ok = false;
        EXPECT_EQ(HandedValue(t, c.command, [&] { ok = c.call(t.k, h); }), c.handed) << c.member;
        EXPECT_TRUE(ok) << c.member;
        // No new records: the caller's array as passed.
        EXPECT_EQ(h, (cKelo::LongArr{0, line})) << c.member;
    }
}

// An elevation or height that is no number, or lies past what the store
// keeps of a coordinate, is refused: the change command never runs and the
// answer is False, not True for a change that wrote nothing.
TEST(KeloAttributes, ElevationsAndHeightsTheStoreCannotKeepAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    QueryControl t;
    const int32_t line = t.Line(0, 0, 1, 1);
    std::vector<int16_t> commands;
    t.q.onCommand = [&](int16_t c) { commands.push_back(c); };
    for (const bool height : {false, true})
        for (const float v : {nan, inf, -inf, 1e38f, -2e30f}) {
            SCOPED_TRACE(std::string(height ? "height " : "elevation ") + std::to_string(v));
            commands.clear();
            cKelo::LongArr h{0, line};
            EXPECT_FALSE(height ? t.k.ChangeHeight3D(h, v) : t.k.ChangeElevation3D(h, v));
            EXPECT_TRUE(std::find(commands.begin(), commands.end(), height ? 101 : 100) == commands.end());
            EXPECT_EQ(h, (cKelo::LongArr{0, line}));
        }
    // The store's own bound is still a value.
    cKelo::LongArr h{0, line};
    EXPECT_TRUE(t.k.ChangeElevation3D(h, -1e30f));
    EXPECT_TRUE(t.k.ChangeHeight3D(h, 1e30f));
    t.q.onCommand = nullptr;
}

TEST(KeloAttributes, RewrittenItemsLeaveTheirNewHandlesInTheArray)
{
    QueryControl t;
    const int32_t a = t.Line(0, 0, 1, 1), b = t.Line(0, 0, 2, 1);
    t.q.onCommand = [&](int16_t c) {
        if (c == 96) {
            t.In().Handles().NewHandle();
            t.In().Handles().NewHandle();
        }
    };
    cKelo::LongArr h{0, b, a};
    EXPECT_TRUE(t.k.ChangeColor(h, 3));
    EXPECT_EQ(h, (cKelo::LongArr{0, b + 1, b + 2}));

    // Through the dispatch table the same; a change giving out none leaves
    // the caller's array.
    std::vector<rt::Variant> args{rt::Variant::Array(3, {0, a}), rt::Variant(int16_t(4))};
    rt::Variant r;
    ASSERT_TRUE(t.k.Invoke(0x6003033B, args, r).Ok());
    EXPECT_EQ(args[0].arrayItems().size(), 3u);
    t.q.onCommand = nullptr;
    args = {rt::Variant::Array(3, {7, a}), rt::Variant(int16_t(4))};
    ASSERT_TRUE(t.k.Invoke(0x6003033B, args, r).Ok());
    EXPECT_TRUE(r.toBool());
    EXPECT_EQ(args[0], rt::Variant::Array(3, {7, a}));
}

TEST(KeloAttributes, AttributesOfItemsAndTheirRefusals)
{
    QueryControl t;
    const int32_t line = t.Nav().Add_Line(0, 0, 0, 1, 1, 0, 3, 2, 1, 4, t.none);
    cKelo::LongArr h{0, line, 999}, type{5};
    cKelo::IntegerArr colour{9}, width, style, layer;
    cKelo::SingleArr elevation, height;
    ASSERT_TRUE(t.k.GetAttributes(h, type, colour, width, style, layer, elevation, height));
    ASSERT_EQ(type.size(), 3u);
    EXPECT_EQ(type[1], 2);
    EXPECT_EQ(colour[1], 3);
    EXPECT_EQ(width[1], 2);
    EXPECT_EQ(style[1], 1);
    EXPECT_EQ(layer[1], 4);
    // A handle that names no item leaves zeros.
    EXPECT_EQ(type[2], 0);
    EXPECT_EQ(colour[2], 0);

    // A version-1 drawing keeps no item properties: outputs untouched.
    t.c.Dim().Properties_On = false;
    cKelo::LongArr type2{5};
    cKelo::IntegerArr colour2{9};
    EXPECT_FALSE(t.k.GetAttributes(h, type2, colour2, width, style, layer, elevation, height));
    EXPECT_EQ(type2, cKelo::LongArr{5});
    EXPECT_EQ(colour2, cKelo::IntegerArr{9});
    EXPECT_EQ(t.k.GetTextFontNumber(line), 0);
}

TEST(KeloAttributes, ChangeTextStoresSingleCRsKeepsTheKeyAndTheFontSettings)
{
    QueryControl t;
    cKeloProp& p = t.c.Prop();
    p.FontCharset(161);
    p.FontBold(0);
    p.FontItalic(-1);
    const int32_t text = t.Text("Old");
    ASSERT_NE(text, 0);
    ASSERT_TRUE(t.k.SetHandleKey(text, "K1"));
    const std::string stored = t.k.GetText(text);
    std::string selText, mailText;
    int16_t boldDuring = 0;
    int32_t charSetDuring = 0;
    t.q.onCommand = [&](int16_t c) {
        if (c != 91)
            return;
        selText = t.In().Store().SelText;
        mailText = t.In().Direct().m_SelText;
        boldDuring = p.FontBold();
        charSetDuring = p.FontCharset();
        RunTextChangeJobs(t, c);
    };
    int32_t charSet = -1;
    const int32_t made = t.k.ChangeText(text, "A\r\nB", true, false, false, false, charSet);
    ASSERT_NE(made, 0);
    EXPECT_EQ(charSet, 161);
    EXPECT_EQ(selText, stored);
    EXPECT_EQ(mailText, stored);
    EXPECT_EQ(t.In().Direct().m_SelText, "") << "cleared after the change";
    EXPECT_EQ(boldDuring, -1);
    EXPECT_EQ(charSetDuring, 161);
    EXPECT_EQ(t.k.GetText(made).substr(0, 3), "A\rB");
    EXPECT_EQ(t.k.GetHandleKey(made), "K1");
    EXPECT_EQ(p.FontBold(), 0);
    EXPECT_EQ(p.FontItalic(), -1);
    EXPECT_EQ(p.FontCharset(), 161);
}

TEST(KeloAttributes, ChangeFontNumberDoesNotCarryTheKey)
{
    QueryControl t;
    const int32_t text = t.Text("Font");
    ASSERT_TRUE(t.k.SetHandleKey(text, "K2"));
    t.q.onCommand = [&](int16_t c) { RunTextChangeJobs(t, c); };
    const int32_t made = t.k.ChangeFontNumber(text, 3);
    ASSERT_NE(made, 0);
    EXPECT_NE(made, text);
    EXPECT_EQ(t.k.GetTextFontNumber(made), 3);
    EXPECT_EQ(t.k.GetHandleKey(made), "");
    EXPECT_EQ(t.k.ChangeFontNumber(t.Line(0, 0, 1, 1), 3), 0);
    EXPECT_EQ(t.k.ChangeFontNumber(0, 3), 0);
}

TEST(KeloAttributes, TextShapes)
{
    QueryControl t;
    const int32_t shape = TextShape(t, "Hello", 10, 2, 400);
    ASSERT_NE(shape, 0);
    EXPECT_EQ(t.k.GetTextFontNumber(shape), 0);
    EXPECT_EQ(t.k.GetText(shape), "");

    std::string font = "none";
    bool bold = true, italic = true, underline = true, strike = true;
    int32_t charSet = 0;
    EXPECT_EQ(t.k.GetShapeText(shape, font, bold, italic, underline, strike, charSet), "Hello");
    EXPECT_EQ(font, "Arial");
    EXPECT_FALSE(bold) << "weight 400";
    EXPECT_FALSE(italic);
    EXPECT_EQ(charSet, 161);

    // A line leaves the outputs as passed.
    font = "none";
    bold = true;
    EXPECT_EQ(t.k.GetShapeText(t.Line(0, 0, 1, 1), font, bold, italic, underline, strike, charSet), "");
    EXPECT_EQ(font, "none");
    EXPECT_TRUE(bold);

    // One line to three of the same longest line: three times as high,
    // as wide; an empty font name becomes the current one; -1 stays.
    t.c.Prop().FontName("Liberation Sans");
    std::string newFont;
    const int32_t made = t.k.ChangeShapeText(shape, "Hello\r\nabc\r\nHi", newFont, true, false, false, false, -1);
    ASSERT_NE(made, 0);
    EXPECT_EQ(newFont, "Liberation Sans");
    const std::vector<float> g = t.Geometry(made);
    ASSERT_GE(g.size(), 12u);
    float xMax = 0, yMax = 0;
    for (size_t i = 0; i + 2 < g.size(); i += 3) {
        xMax = std::max(xMax, g[i]);
        yMax = std::max(yMax, g[i + 1]);
    }
    EXPECT_FLOAT_EQ(xMax, 10);
    EXPECT_FLOAT_EQ(yMax, 6);
    EXPECT_EQ(t.k.GetShapeText(made, font, bold, italic, underline, strike, charSet), "Hello\rabc\rHi");
    EXPECT_TRUE(bold);
    EXPECT_EQ(charSet, -1);
}

// The width follows the letters of the longest line, not its bytes: a Greek
// letter is two bytes of UTF-8 but as wide as a Latin one.
TEST(KeloAttributes, TextShapeWidthFollowsLettersOfTheLongestLine)
{
    struct Case {
        const char* oldText;
        float oldWidth;
        const char* newText;
        float newWidth;
    };
    const Case cases[] = {
        {"Hello", 10, "Hi", 4},
        {"Hello", 10, "\xCE\x91\xCE\xBB\xCF\x86\xCE\xB1", 8},          // Αλφα
        {"\xCE\x91\xCE\xBB\xCF\x86\xCE\xB1", 8, "Hello", 10},
        {"\xCE\x91\xCE\xBB\xCF\x86\xCE\xB1", 8, "ab\r\xCE\x92\xCE\xB7\xCF\x84\xCE\xB1", 8}, // ab / Βητα
    };
    for (const Case& c : cases) {
        QueryControl t;
        const int32_t shape = TextShape(t, c.oldText, c.oldWidth, 2, 400);
        ASSERT_NE(shape, 0);
        std::string font = "Arial";
        const int32_t made = t.k.ChangeShapeText(shape, c.newText, font, false, false, false, false, 161);
        ASSERT_NE(made, 0) << c.newText;
        const std::vector<float> g = t.Geometry(made);
        ASSERT_GE(g.size(), 12u);
        float xMax = 0;
        for (size_t i = 0; i + 2 < g.size(); i += 3)
            xMax = std::max(xMax, g[i]);
        EXPECT_FLOAT_EQ(xMax, c.newWidth) << c.oldText << " -> " << c.newText;
    }
}

namespace {

// The newest undo entry is a handle exchange joined to the step before it,
// of the old (erased) item and the rebuilt one: the exchange leaves the
// record of its first handle erased and that of its second live.
void ExpectJoinedSwap(QueryControl& t, int32_t made, int32_t old)
{
    int16_t op = 4;
    std::string entry;
    t.In().Store1().UndoBuffer(op, entry);
    ASSERT_GE(entry.size(), 10u);
    EXPECT_EQ(entry.substr(0, 2), std::string("\xE2\xFF", 2)) << "kind -30";
    EXPECT_EQ(entry.substr(2, 8), LibMath::LongToBin4HiFirst(old) + LibMath::LongToBin4HiFirst(made));
}

} // namespace

TEST(KeloAttributes, ShapeFillsAndZOrder)
{
    QueryControl t;
    const int32_t shape = TextShape(t, "Fill", 4, 4, 400);
    KeloFill_t solid;
    solid.iType = Solid_f;
    solid.iInForeColor = 5;
    EXPECT_TRUE(t.k.ChangeShapeFill(shape, solid));
    const int32_t made = t.k.LastHandle();
    EXPECT_NE(made, shape);
    // The rebuilt shape takes the old handle back in the rebuild's step.
    ExpectJoinedSwap(t, made, shape);
    EXPECT_FALSE(t.k.Shell().ContinueUndo());

    const int32_t other = TextShape(t, "Order", 4, 4, 400);
    const int32_t moved = t.k.ChangeShapezOrder(other, 3);
    EXPECT_NE(moved, 0);
    EXPECT_NE(moved, other);
    EXPECT_EQ(t.k.GetShapezOrder(moved), 3);
    KeloFill_t read;
    ASSERT_TRUE(t.k.GetShapeFill(moved, read));
    EXPECT_EQ(read.iType, Text_f) << "the same fill";

    // A line: no fill, its colour as the fore colour; z-order 0.
    const int32_t line = t.Line(0, 0, 1, 1, 6);
    ASSERT_TRUE(t.k.GetShapeFill(line, read));
    EXPECT_EQ(read.iType, No_f);
    EXPECT_EQ(read.iInForeColor, 6);
    EXPECT_EQ(t.k.GetShapezOrder(line), 0);
    EXPECT_FALSE(t.k.ChangeShapeFill(t.Text("T"), solid));
}

namespace {

rt::Variant AttributesSingles(std::vector<float> a)
{
    return rt::Variant::Array(4, std::vector<rt::Variant>(a.begin(), a.end()));
}

} // namespace

// Pattern strings made by the control (hatch, vector, symbol and text
// patterns, bit rows) are binary strings, one character a byte, and reach
// the shape's record byte for byte through the members; they come back the
// same way.
TEST(KeloAttributes, BinaryPatternsTravelByteForByteThroughTheMembers)
{
    QueryControl t;
    const std::string bytes("\x01\x80\xC1\xF0\xFF\x3F", 6);
    const QString binary = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (const int16_t type : {int16_t(Pattern_f), int16_t(Vector_f), int16_t(PatACAD_f)}) {
        std::vector<rt::Variant> add{AttributesSingles({0, 4, 4, 0, 0}), AttributesSingles({0, 0, 4, 4, 0}),
                                     AttributesSingles({0, 0, 0, 0, 0}), rt::Variant(), type, int32_t(0),
                                     int16_t(1), int16_t(2), binary, int32_t(0), int32_t(0), int16_t(1),
                                     int16_t(1), int16_t(0), int16_t(0), 0};
        rt::Variant made;
        ASSERT_TRUE(t.k.Dispatch().InvokeByName("Add_Shape", com::MemberKind::Method, add, made).Ok());
        const int32_t shape = made.toLong();
        KeloFill_t read;
        ASSERT_TRUE(t.k.GetShapeFill(shape, read)) << type;
        EXPECT_EQ(read.sPattern, bytes) << type;

        std::vector<rt::Variant> get{shape, 0, 0, 0, 0, QString(), 0, 0};
        rt::Variant ok;
        ASSERT_TRUE(t.k.Dispatch().InvokeByName("GetShapeFill", com::MemberKind::Method, get, ok).Ok());
        EXPECT_EQ(get[5].toString(), binary) << type;
    }
    // The fill property's record carries the bytes the same way.
    KeloFill_t fill;
    fill.iType = PatACAD_f;
    fill.sPattern = bytes;
    const rt::Variant record = KeloProps::FillRecord(fill);
    EXPECT_EQ(record.recordField(QStringLiteral("sPattern")).toString(), binary);
    EXPECT_EQ(KeloProps::FillOf(record).sPattern, bytes);
    // A picture fill names its pictures: a text.
    fill.iType = WMF_f;
    fill.sPattern = "\xCE\xB1.wmf";
    EXPECT_EQ(KeloProps::FillRecord(fill).recordField(QStringLiteral("sPattern")).toString(),
              QString::fromUtf8("\xCE\xB1.wmf"));
    EXPECT_EQ(KeloProps::FillOf(KeloProps::FillRecord(fill)).sPattern, fill.sPattern);
}

// A shape's fill changed and then a shape added: the pump redraws the
// shapes once, though drawing them asks for their redraw again.
TEST(KeloAttributes, AFillChangedThenAShapeAddedRedrawsTheShapesOnce)
{
    QueryControl t;
    auto add = [&t] {
        std::vector<rt::Variant> args{AttributesSingles({0, 4, 4, 0, 0}), AttributesSingles({0, 0, 4, 4, 0}),
                                      AttributesSingles({0, 0, 0, 0, 0}), rt::Variant(), int16_t(Solid_f),
                                      int32_t(0), int16_t(1), int16_t(2), QString(), int32_t(0), int32_t(0),
                                      int16_t(1), int16_t(1), int16_t(0), int16_t(0), 0};
        rt::Variant made;
        EXPECT_TRUE(t.k.Dispatch().InvokeByName("Add_Shape", com::MemberKind::Method, args, made).Ok());
        return made.toLong();
    };
    const int32_t first = add();
    ASSERT_NE(first, 0);
    std::vector<rt::Variant> change{first, int16_t(Solid_f), int32_t(0), int16_t(3), int16_t(2), QString(),
                                    int32_t(0), int32_t(0)};
    rt::Variant ok;
    ASSERT_TRUE(t.k.Dispatch().InvokeByName("ChangeShapeFill", com::MemberKind::Method, change, ok).Ok());
    EXPECT_TRUE(ok.toBool());
    EXPECT_NE(add(), 0);
    EXPECT_FALSE(t.In().Dim().ShapeWasSelected);
}

// A rectangle is an open polyline like any other: its outline comes back to
// the first corner, so that the fourth side is drawn and exported too.
TEST(KeloAttributes, ARectangleIsClosedByItsFirstCornerAgain)
{
    QueryControl t;
    float x0 = 1, y0 = 2, w = 4, h = 3;
    cKelo::Pen pen;
    const int32_t rectangle = t.k.Add_Rectangle(x0, y0, w, h, rt::Variant(), pen);
    ASSERT_NE(rectangle, 0);
    // One segment a side, each from its start to its end.
    EXPECT_EQ(t.Geometry(rectangle), (std::vector<float>{1, 2, 0, 5, 2, 0, 5, 2, 0, 5, 5, 0,
                                                         5, 5, 0, 1, 5, 0, 1, 5, 0, 1, 2, 0}));
}

TEST(KeloAttributes, NodesAndOneItemsProperties)
{
    QueryControl t;
    cKelo::SingleArr x{9}, y{9};
    const int32_t line = t.Line(0, 0, 10, 5);
    t.Nav().Add_Point(10, 7, 0, 1, 1, 0, 0, t.none);
    ASSERT_TRUE(t.k.GetAllNodes(x, y));
    EXPECT_EQ(x, (cKelo::SingleArr{0, 0, 10}));
    EXPECT_EQ(y, (cKelo::SingleArr{0, 0, 5, 7}));

    // The walk's property job rewrites the item in place: it keeps its
    // handle without an exchange.
    EXPECT_TRUE(t.k.ChangeProperties(line, {"p"}, {1, 2, 0, 3, 4, 0}));
    EXPECT_EQ(t.Geometry(line), (std::vector<float>{1, 2, 0, 3, 4, 0}));
    EXPECT_EQ(t.q.rewrites.size(), 1u);
    EXPECT_FALSE(t.k.ChangeProperties(999, {"p"}, {1, 2, 0, 3, 4, 0}));
}

// A refused call leaves the caller's arrays as they were passed: filled
// ones keep their values, one that was never filled stays so.
TEST(KeloAttributes, RefusedNodesLeaveTheCallersArrays)
{
    QueryControl t;
    t.Line(0, 0, 10, 5);
    const rt::Variant filled = rt::Variant::Array(4, {rt::Variant(0.0f), rt::Variant(3.0f), rt::Variant(4.0f)});
    const struct {
        const char* how;
        std::function<void(cKelo&)> refuse;
        rt::Variant passed;
    } cases[] = {
        {"disabled, filled arrays", [](cKelo& k) { k.Shell().Enabled(false); }, filled},
        {"disabled, empty values", [](cKelo& k) { k.Shell().Enabled(false); }, rt::Variant()},
        {"no session, filled arrays", [](cKelo& k) { k.EndKelo(); }, filled},
    };
    for (const auto& c : cases) {
        QueryControl fresh;
        fresh.Line(0, 0, 10, 5);
        c.refuse(fresh.k);
        std::vector<rt::Variant> args{c.passed, c.passed};
        rt::Variant r;
        ASSERT_TRUE(fresh.k.Dispatch().InvokeByName("GetAllNodes", com::MemberKind::Method, args, r).Ok()) << c.how;
        EXPECT_FALSE(r.toBool()) << c.how;
        EXPECT_EQ(args[0], c.passed) << c.how;
        EXPECT_EQ(args[1], c.passed) << c.how;
    }
    // Answered: the two lists.
    std::vector<rt::Variant> args{filled, filled};
    rt::Variant r;
    ASSERT_TRUE(t.k.Dispatch().InvokeByName("GetAllNodes", com::MemberKind::Method, args, r).Ok());
    EXPECT_TRUE(r.toBool());
    EXPECT_EQ(args[0], rt::Variant::Array(4, {rt::Variant(0.0f), rt::Variant(0.0f), rt::Variant(10.0f)}));
}

TEST(KeloAttributes, MoreThanTenThousandItemsGiveNoNodes)
{
    QueryControl t;
    for (int i = 0; i <= 10000; ++i)
        t.Nav().Add_Point(static_cast<float>(i), 0, 0, 1, 1, 0, 0, t.none);
    cKelo::SingleArr x, y;
    EXPECT_FALSE(t.k.GetAllNodes(x, y));
}

TEST(KeloAttributes, RecordsKeepTheInterfaceOrder)
{
    KeloAttributes_t a;
    a.Type_a = 6;
    a.Text_a.Text_t = "T";
    a.Text_a.fBold_t = -1;
    const rt::Variant r = KeloPublic::AttributesRecord(a);
    ASSERT_EQ(r.VarType(), 36);
    EXPECT_EQ(r.recordFieldNames().front(), "Type_a");
    EXPECT_EQ(r.recordFieldNames().back(), "Height3D_a");
    EXPECT_EQ(r.recordField("Fill_a").recordTypeName(), "KeloFill_t");
    const rt::Variant& text = r.recordField("Text_a");
    EXPECT_EQ(text.recordTypeName(), "KeloText_t");
    EXPECT_EQ(text.recordField("Text_t").toString(), "T");
    EXPECT_EQ(text.recordField("fBold_t"), rt::Variant(true));
    EXPECT_EQ(text.recordFieldNames()[5], "fBold_t");
}

