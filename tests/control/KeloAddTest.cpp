// The item creation members and their frame: guard, pen defaults written
// back, item properties, the API action around the forward (also when it
// fails), the imports' hold on NewUserItems, and the members' own checks.
#include "PublicControl.h"

#include "control/common/cDirect.h"
#include "control/common/cHandle.h"
#include "platform/com/Dispatch.h"
#include "platform/forms/Dispatch.h"
#include "platform/runtime/Runtime.h"

#include <QFile>
#include <QGuiApplication>

#include <algorithm>

namespace {

// Calls the Add_ members of the public control as a host would and checks the returned handle, the
// variables written back and the state left behind. A handle of 0 means that no item was made.
// Tests that create items call Open first, while those that just read the dispatch table do
// without a session. To see the state during a forward, a test hangs a lambda on the recorder's
// onVertex or onAction and compares it with the state after the call. The lambdas refer to locals
// that die before the control does, so they are taken off again before the test ends.
int32_t AddLastHandle(PublicControl& c) { return c.k.Instance()->Handles().Handle(); }

int32_t AddLine(PublicControl& c, const rt::Variant& props = {})
{
    float x1 = 1, y1 = 1, z1 = 0, x2 = 5, y2 = 4, z2 = 0;
    cKelo::Pen pen;
    return c.k.Add_Line(x1, y1, z1, x2, y2, z2, props, pen);
}

cKelo::Floats AddFloats(std::initializer_list<float> v) { return cKelo::Floats(v); }

} // namespace

// Two separate reasons to refuse: the first control was never opened, the second is open but
// disabled.
TEST(KeloAdd, TheGuardRefusesWithoutASessionOrWhenDisabled)
{
    PublicControl closed;
    EXPECT_EQ(AddLine(closed), 0);
    PublicControl off;
    off.Open();
    off.k.Shell().Enabled(false);
    // Comparing the last handle shows that the refused call did not use one up before it returned
    // 0.
    const int32_t before = AddLastHandle(off);
    EXPECT_EQ(AddLine(off), 0);
    EXPECT_EQ(AddLastHandle(off), before);
    // The same call works once the control is enabled again, so the refusal came from that switch
    // and nothing else.
    off.k.Shell().Enabled(true);
    EXPECT_NE(AddLine(off), 0);
}

TEST(KeloAdd, PenDefaultsAreResolvedClampedAndWrittenBack)
{
    PublicControl c;
    c.Open();
    c.Prop().LayerPen(4);
    float x = 2, y = 3, z = 0;
    // The colour 300 comes back as 0, the width 0 as 1, and the layer -1 as 4, the pen layer set
    // just above.
    cKelo::Pen pen{300, 0, -1, -1};
    EXPECT_NE(c.k.Add_Point(x, y, z, rt::Variant(), pen), 0);
    EXPECT_EQ(pen.iClr, 0);
    EXPECT_EQ(pen.iWidth, 1);
    EXPECT_EQ(pen.iLayer, 4);
    // A pen width of 0 reads back 1 (the row's rule); -1 then makes width 1.
    std::vector<rt::Variant> args{rt::Variant(0)};
    rt::Variant r;
    // Sets the width by name through the dispatch table, as a host's assignment would arrive, so
    // the property's own rule is applied on the way.
    ASSERT_TRUE(c.k.Dispatch().InvokeByName("PenWidth", com::MemberKind::Let, args, r).Ok());
    EXPECT_EQ(c.Prop().WidthPen(), 1);
    float x1 = 0, y1 = 0, z1 = 0, x2 = 1, y2 = 1, z2 = 0;
    cKelo::Pen current;
    EXPECT_NE(c.k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), current), 0);
    EXPECT_EQ(current.iWidth, 1);
}

// Add_Line treats a plain string as no properties and still draws the line. Add_Data has nothing
// but properties to store, so without an array it returns 0.
TEST(KeloAdd, ItemPropertiesComeOnlyFromAnArrayOfStrings)
{
    PublicControl c;
    c.Open();
    EXPECT_NE(AddLine(c, rt::Variant("one string")), 0);
    // 8 is the variant type code for strings (VT_BSTR).
    EXPECT_NE(AddLine(c, rt::Variant::Array(8, {rt::Variant("a=1"), rt::Variant("b=2")})), 0);
    EXPECT_EQ(c.k.Add_Data(rt::Variant()), 0);
    EXPECT_EQ(c.k.Add_Data(rt::Variant("a=1")), 0);
    EXPECT_NE(c.k.Add_Data(rt::Variant::Array(8, {rt::Variant("a=1")})), 0);
}

TEST(KeloAdd, TheApiActionStopsTheInterpreterAndEndsOnEveryPath)
{
    PublicControl c;
    c.Open();
    std::vector<int32_t> energties;
    std::vector<bool> stopped;
    bool fail = false;
    // Runs inside the forward, the one moment when the stop flag can be seen set. It records
    // before it may throw, and it reads fail by reference so that the same lambda serves the good
    // and the failing pass.
    c.rec.onVertex = [&](int32_t e) {
        energties.push_back(e);
        stopped.push_back(c.Dim().StopActionsOn);
        if (fail)
            throw rt::Error(5);
    };
    int reported = 0;
    // Counts the exceptions that reach the control's error handler. The previous handler has to be
    // put back, since this one refers to a local counter.
    forms::ErrorHandler previous = forms::SetErrorHandler([&](const std::exception&) { ++reported; });
    using Curve = int32_t (cKelo::*)(cKelo::Floats&, cKelo::Floats&, cKelo::Floats&, const rt::Variant&, cKelo::Pen&);
    for (Curve f : {&cKelo::Add_CSpline1, &cKelo::Add_CSpline2, &cKelo::Add_OBSpline, &cKelo::Add_Bezier,
                    &cKelo::Add_CBSpline}) {
        // The members take the arrays and the pen by non-const reference, so each call gets fresh
        // ones.
        cKelo::Floats x = AddFloats({0, 1, 2}), y = AddFloats({0, 1, 0}), z = AddFloats({0, 0, 0});
        cKelo::Pen pen;
        (c.k.*f)(x, y, z, rt::Variant(), pen);
        EXPECT_FALSE(c.Dim().StopActionsOn);
    }
    // One vertex action for each member, in the order of the list above: 506 for Add_CSpline1 up
    // to 510 for Add_CBSpline.
    EXPECT_EQ(energties, (std::vector<int32_t>{506, 507, 508, 509, 510}));
    EXPECT_EQ(stopped, std::vector<bool>(5, true));
    EXPECT_EQ(reported, 0);
    fail = true;
    cKelo::Floats x = AddFloats({0, 1}), y = AddFloats({0, 1}), z = AddFloats({0, 0});
    cKelo::Pen pen;
    // The exception must not reach the caller: the member answers 0, clears the stop flag and
    // reports the error once.
    EXPECT_EQ(c.k.Add_Bezier(x, y, z, rt::Variant(), pen), 0);
    EXPECT_FALSE(c.Dim().StopActionsOn);
    EXPECT_EQ(reported, 1);
    forms::SetErrorHandler(previous);
    // fail is still true here, so a hook left in place would throw at the next vertex action.
    c.rec.onVertex = nullptr;
    // An item a member made is not one of the user's new items.
    EXPECT_NE(AddLine(c), 0);
    EXPECT_EQ(c.k.Instance()->Handles().lNewHandles, 0);
}

TEST(KeloAdd, MembersPrepareTheirOwnArguments)
{
    PublicControl c;
    c.Open();
    // A block scale of 0 becomes 1 in the caller's variable.
    std::string block = "NOSUCH";
    float x = 0, y = 0, z = 0, scale = 0, angle = 0;
    // The returned handle is not checked, as this call is about the scale written back.
    c.k.Add_Block(block, x, y, z, rt::Variant(), scale, angle);
    EXPECT_EQ(scale, 1.0f);
    // A bare drawing name goes to the data folder with its extension.
    std::string file = "other";
    scale = 1;
    // The member returns 0, yet the caller's variable already holds the full path. The expected
    // text is a plain concatenation, so sDataDir() has to end with its own separator.
    EXPECT_EQ(c.k.Add_KLO(file, x, y, z, rt::Variant(), scale, angle), 0);
    EXPECT_EQ(file, c.Dim().sDataDir() + "other.KLO");
    // A rectangle is one polyline.
    const int32_t before = AddLastHandle(c);
    float x0 = 1, y0 = 1, w = 4, h = 2;
    cKelo::Pen pen;
    EXPECT_NE(c.k.Add_Rectangle(x0, y0, w, h, rt::Variant(), pen), 0);
    // Four separate lines would have moved the last handle on by 4.
    EXPECT_EQ(AddLastHandle(c), before + 1);
    // Equal semi-axes make the circle Add_Circle makes.
    float xc = 3, yc = 3, zc = 0, a = 5, b = 5;
    // The rectangle took before + 1, so the next handle proves that the ellipse too is a single
    // item.
    EXPECT_EQ(c.k.Add_Ellipse(xc, yc, zc, a, b, rt::Variant(), pen), before + 2);
}

// A drawing is found whatever the case of its stored name, and the
// insertion is handed the file as it is stored.
TEST(KeloAdd, KloFindsTheDrawingWhateverTheCaseOfItsName)
{
    struct Case {
        const char* stored;
        const char* asked;
    };
    // The name asked for may lack the extension or have it in another case: part.klo has to find
    // PART.KLO.
    const Case cases[] = {{"part.KLO", "part"}, {"part.klo", "part"}, {"Part.Klo", "part"}, {"PART.KLO", "part.klo"}};
    for (const Case& t : cases) {
        PublicControl c;
        c.Open();
        const std::string dir = c.Dim().sDataDir();
        {
            // The inner block closes the file, and so flushes it, before Add_KLO looks for it.
            QFile f(QString::fromStdString(dir) + t.stored);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The length is given because the content starts with zero bytes; measured as a C
            // string it would be empty. Two zeros and eleven characters make 13.
            f.write(QByteArray("\0\0KLO drawing", 13));
        }
        std::string handed;
        // Picks up the pending insertion while Add_KLO is still running. An action that comes
        // without a pending drawing is passed over, so handed keeps what an earlier one delivered.
        c.rec.onAction = [&] {
            cDirect& direct = c.k.Instance()->Direct();
            if (!direct.Has_KloInData())
                return;
            std::string block;
            float x = 0, y = 0, z = 0, scale = 0, angle = 0;
            std::vector<std::string> props;
            direct.Get_KloInData(handed, block, x, y, z, scale, angle, props);
        };
        std::string file = t.asked;
        float x = 0, y = 0, z = 0, scale = 1, angle = 0;
        c.k.Add_KLO(file, x, y, z, rt::Variant(), scale, angle);
        c.rec.onAction = nullptr;
        // Compared with the stored spelling and not the one asked for: part has to arrive as
        // Part.Klo in the third case. On a file system that ignores case, merely opening the file
        // would not show the difference.
        EXPECT_EQ(handed, dir + t.stored) << t.asked;
    }
}

TEST(KeloAdd, LinearHatchRefusesABadDistanceMaskOrBoundary)
{
    PublicControl c;
    c.Open();
    struct Case {
        const char* what;
        float distance;
        std::string mask;
        // The list refers to an array that lives as long as cases because the rows are
        // brace-initialised in place. Copying rows into a vector that outlives them would leave z
        // dangling.
        std::initializer_list<float> z;
        bool made;
    };
    // Each refused row has one bad argument. The last row is a complete square of side 10 with the
    // mask 10, which shows that the remaining arguments are acceptable.
    const Case cases[] = {
        {"distance 0", 0, "", {0, 0, 0, 0}, false},
        {"a blank in the mask", 0.5f, "1 0", {0, 0, 0, 0}, false},
        {"no z at index 1", 0.5f, "", {}, false},
        {"a square", 0.5f, "10", {0, 0, 0, 0}, true},
    };
    for (const Case& k : cases) {
        cKelo::Floats x = AddFloats({0, 10, 10, 0}), y = AddFloats({0, 0, 10, 10}), z = AddFloats(k.z);
        float distance = k.distance, angle = 45;
        std::string mask = k.mask;
        cKelo::Pen pen;
        const int32_t h = c.k.Add_LinearHatch(x, y, z, distance, angle, false, false, mask, rt::Variant(), pen);
        EXPECT_EQ(h != 0, k.made) << k.what;
    }
}

TEST(KeloAdd, ImportsHoldTheUsersNewItemsWhileTheyRun)
{
    PublicControl c;
    c.Open();
    const QString dxf = QDir(c.data.path()).filePath("in.dxf");
    {
        QFile f(dxf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The shortest DXF text: group code 0 with the value EOF, so the import finds no entities.
        f.write("0\nEOF\n");
    }
    std::vector<bool> held;
    // Notes the hold flag at each action an import causes, since afterwards it is already cleared.
    c.rec.onAction = [&] { held.push_back(c.k.Shell().HoldNewUserItemsOn); };
    std::string file = dxf.toStdString(), layers;
    float x = 0, y = 0, z = 0;
    rt::Variant handles("kept");
    c.k.Add_DXF(file, layers, x, y, z, rt::Variant(), false, false, false, handles);
    // Needed beside the next check, because all_of is true for an empty list.
    EXPECT_FALSE(held.empty());
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](bool b) { return b; }));
    EXPECT_FALSE(c.k.Shell().HoldNewUserItemsOn);
    held.clear();
    // Handed the same DXF text, the DWG import fails, but it must still have run its actions under
    // the hold and ended it.
    EXPECT_FALSE(c.k.Add_DWG(file, layers, x, y, z, rt::Variant(), false, false, false, handles));
    EXPECT_FALSE(held.empty());
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](bool b) { return b; }));
    EXPECT_FALSE(c.k.Shell().HoldNewUserItemsOn);
    EXPECT_FALSE(c.k.Add_SVG(file, x, y, z, rt::Variant(), handles));
    EXPECT_FALSE(c.k.Shell().HoldNewUserItemsOn);
    c.rec.onAction = nullptr;
    // A dimension: its handles handed back, the hold ended.
    float dx1 = 0, dy1 = 0, dx2 = 10, dy2 = 0, offset = 1, xDir = 0, yDir = 1;
    rt::Variant dimHandles;
    cKelo::Pen pen;
    // The handles are checked just when a dimension was made; the end of the hold is checked
    // either way.
    if (c.k.Add_Dim(dx1, dy1, dx2, dy2, offset, xDir, yDir, dimHandles, rt::Variant(), pen)) {
        // 8195 is 8192 + 3, an array (VT_ARRAY) of Longs (VT_I4).
        EXPECT_EQ(dimHandles.VarType(), 8195);
        EXPECT_GT(dimHandles.arrayItems().size(), 1u);
    }
    EXPECT_FALSE(c.k.Shell().HoldNewUserItemsOn);
    // A missing file: False, the handles and the pointer as they were.
    std::string missing = c.data.path().toStdString() + "/none.dxf";
    EXPECT_FALSE(c.k.Add_DXF(missing, layers, x, y, z, rt::Variant(), false, false, false, handles));
    // The same variable went through the earlier imports as well, so this also shows that none of
    // them replaced it.
    EXPECT_EQ(handles, rt::Variant("kept"));
    // A null override cursor means that the failed import left no wait cursor behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(KeloAdd, MembersAnswerThroughTheDispatchTable)
{
    PublicControl c;
    c.Open();
    // Nine of the eleven arguments Add_Line can take: six coordinates, the empty properties, and
    // the first two of the pen, both -1.
    std::vector<rt::Variant> args{rt::Variant(1.0f), rt::Variant(1.0f), rt::Variant(0.0f), rt::Variant(4.0f),
                                  rt::Variant(4.0f), rt::Variant(0.0f), rt::Variant(),    rt::Variant(int16_t(-1)),
                                  rt::Variant(int16_t(-1))};
    rt::Variant r;
    // The id of Add_Line, as in the table of the last test.
    ASSERT_TRUE(c.k.Invoke(0x600302c5, args, r).Ok());
    EXPECT_NE(r.toLong(), 0);
    EXPECT_EQ(args[8].toLong(), 1); // the width resolved, written back
    std::vector<rt::Variant> let{rt::Variant(7)};
    // Let and Get share one id, and the member kind picks between them.
    ASSERT_TRUE(c.k.Dispatch().Invoke(0x6803025f, com::MemberKind::Let, let, r).Ok());
    std::vector<rt::Variant> none;
    ASSERT_TRUE(c.k.Dispatch().Invoke(0x6803025f, com::MemberKind::Get, none, r).Ok());
    EXPECT_EQ(r.toLong(), 7);
}

// Every property get of the control with its public members answers, and
// each public member's name leads to its id.
TEST(KeloAdd, TheTableWalksWithThePublicMembers)
{
    PublicControl c;
    for (const com::Member& m : c.k.Dispatch().Members()) {
        int32_t id = 0;
        ASSERT_TRUE(c.k.Dispatch().GetIDOfName(m.name, id).Ok()) << m.name;
        EXPECT_EQ(id, m.dispId) << m.name;
        if (m.kind == com::MemberKind::Get) {
            std::vector<rt::Variant> none;
            rt::Variant r;
            EXPECT_TRUE(c.k.Dispatch().Invoke(m.dispId, com::MemberKind::Get, none, r).Ok()) << m.name;
        }
    }
    for (const char* name : {"GetKeloProperty", "SetKeloProperty", "SaveKeloPropertiesToXML",
                             "LoadKeloPropertiesFromXML", "Add_Line", "Add_LinearHatch", "SetFonts", "font"}) {
        int32_t id = 0;
        EXPECT_TRUE(c.k.Dispatch().GetIDOfName(name, id).Ok()) << name;
    }
}

// Every item member takes its whole argument list, trailing pen arguments
// included, and may be called with only its required ones.
TEST(KeloAdd, ItemMembersTakeTheirWholeArgumentLists)
{
    PublicControl c;
    struct Row {
        const char* name;
        int32_t dispId;
        int fewest;
        int most;
    };
    // The fewest counts the required arguments, the most adds the optional ones. Add_Point needs 3
    // coordinates; with the properties and the 4 pen values that makes 3 + 1 + 4 = 8. In the same
    // way Add_Line goes from 6 to 11.
    const std::vector<Row> rows = {
        {"Add_Point", 0x600302c1, 3, 8},
        {"Add_ExternalLines", 0x600302c4, 1, 6},
        {"Add_Line", 0x600302c5, 6, 11},
        {"Add_Data", 0x600302c6, 1, 1},
        {"Add_Rectangle", 0x600302c7, 4, 9},
        {"Add_Dim", 0x600302c8, 7, 13},
        {"Add_BlockLines", 0x600302c9, 6, 11},
        {"Add_Block", 0x600302ca, 4, 7},
        {"Add_KLO", 0x600302cb, 4, 7},
        {"Add_WMF", 0x600302cc, 5, 9},
        {"Add_Picture", 0x600302ce, 5, 9},
        {"PrintToRTF", 0x600302cf, 3, 10},
        {"Add_Shape", 0x600302d2, 3, 16},
        {"Add_ShapeEllipse", 0x600302d3, 4, 17},
        {"Add_ShapeCircle", 0x600302d4, 3, 16},
        {"Add_ShapeLine", 0x600302d5, 4, 10},
        {"Add_ShapePoint", 0x600302d6, 2, 8},
        {"Add_ShapePolyLine", 0x600302d7, 3, 10},
        {"Add_ShapeText", 0x600302d8, 4, 18},
        {"Add_ShapeArc", 0x600302d9, 6, 19},
        {"Add_ShapeRegularPolygon", 0x600302da, 4, 16},
        {"Add_ShapeRectangle", 0x600302db, 4, 16},
        {"Add_PolyLine", 0x600302dc, 3, 8},
        {"Add_CBSpline", 0x600302e1, 3, 8},
        {"Add_AllDimensions", 0x600302e2, 2, 8},
        {"Add_Arc", 0x600302e3, 9, 14},
        {"Add_Circle", 0x600302e4, 4, 9},
        {"Add_Ellipse", 0x600302e5, 5, 10},
        {"Add_Text", 0x600302e6, 4, 17},
        {"Add_DXF", 0x600302e8, 5, 10},
        {"Add_SVG", 0x600302e9, 4, 6},
        {"Add_DWG", 0x600302ea, 5, 10},
        {"Add_LinearHatch", 0x600303ff, 8, 13},
    };
    for (const Row& row : rows) {
        const auto& members = c.k.Dispatch().Members();
        // Matches the kind as well as the id, since one id can stand for several entries, such as
        // a property's Get and Let.
        const auto m = std::find_if(members.begin(), members.end(), [&](const com::Member& x) {
            return x.dispId == row.dispId && x.kind == com::MemberKind::Method;
        });
        // Has to stop the test, because the lines below dereference the iterator.
        ASSERT_NE(m, members.end()) << row.name;
        EXPECT_EQ(m->name, row.name);
        EXPECT_EQ(m->minArgs, row.fewest) << row.name;
        EXPECT_EQ(m->maxArgs, row.most) << row.name;
    }
}
